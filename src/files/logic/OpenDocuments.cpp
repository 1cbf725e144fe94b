#include "files/logic/OpenDocuments.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

namespace OpenDocuments {

namespace {

QStringList queue;
bool reading = false;  // a read is under way (its discard confirmation may be on screen)
bool retryScheduled = false;
std::function<void(const QString&)> reader;
std::function<bool()> busy;

void process() {
  retryScheduled = false;
  if (reading) return;  // the read under way picks the rest up when it ends
  reading = true;
  while (!queue.isEmpty()) {
    if (!reader || (busy && busy())) {
      if (!retryScheduled && QCoreApplication::instance()) {
        retryScheduled = true;
        QTimer::singleShot(kRetryMs, QCoreApplication::instance(), process);
      }
      break;
    }
    reader(queue.takeFirst());
  }
  reading = false;
}

}  // namespace

void setReader(std::function<void(const QString&)> read) { reader = std::move(read); }
void setBusyCheck(std::function<bool()> check) { busy = std::move(check); }

void request(const QString& path) {
  queue.append(path);
  process();
}

int pending() { return int(queue.size()); }

}  // namespace OpenDocuments
