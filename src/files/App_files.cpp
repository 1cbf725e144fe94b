// The application object's operation that belongs to this folder.
#include "app/App.h"
#include "files/OpenDocuments.h"

void App::Event_OpenDocument(const QString& path) { OpenDocuments::request(path); }
