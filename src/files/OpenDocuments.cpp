#include "files/OpenDocuments.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "app/Window1.h"

namespace OpenDocuments {

namespace {

QStringList queue;
bool reading = false;  // a read is under way (its discard confirmation may be on screen)
bool retryScheduled = false;

bool exchangeWaits() {
  const Window1* w = Window1::existing();
  return w && w->exchangeInProgress();
}
std::function<bool()> busy = exchangeWaits;

// The file goes through the reader by way of TheInFile; when the reader stops before opening
// it, the document keeps the file it had.
void openNow(const QString& path) {
  QPointer<Window1> w = Window1::instance();
  const QString before = w->TheInFile;
  w->TheInFile = path;
  if (!w->OpenDoc(false) && w) w->TheInFile = before;
}

void process() {
  retryScheduled = false;
  if (reading) return;  // the read under way picks the rest up when it ends
  reading = true;
  while (!queue.isEmpty()) {
    if (busy()) {
      if (!retryScheduled && QCoreApplication::instance()) {
        retryScheduled = true;
        QTimer::singleShot(kRetryMs, QCoreApplication::instance(), process);
      }
      break;
    }
    openNow(queue.takeFirst());
  }
  reading = false;
}

}  // namespace

void request(const QString& path) {
  queue.append(path);
  process();
}

int pending() { return int(queue.size()); }

void setBusyCheck(std::function<bool()> check) { busy = check ? std::move(check) : exchangeWaits; }

}  // namespace OpenDocuments
