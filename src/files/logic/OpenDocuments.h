#pragma once
// Flight files opened from the desktop (or given on the launcher's command line) reach the
// file reader one at a time, and only while no exchange with the altimeter waits: a request
// that arrives meanwhile is kept and tried again shortly.

#include <QString>
#include <functional>

namespace OpenDocuments {

// Who reads a file, and what stands in the way (an exchange in progress). Until both are
// handed over, requests wait in the queue.
void setReader(std::function<void(const QString& path)> read);
void setBusyCheck(std::function<bool()> busy);

// Queues the file and reads it as soon as nothing stands in the way.
void request(const QString& path);
// Requests not read yet.
int pending();
// How often a held request is tried again, in milliseconds.
constexpr int kRetryMs = 100;

}  // namespace OpenDocuments
