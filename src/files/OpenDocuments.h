#pragma once
// Flight files opened from the desktop (or given on the launcher's command line) reach the
// main window's reader one at a time, and only while no exchange with the altimeter waits:
// a request that arrives meanwhile is kept and tried again shortly.

#include <QString>
#include <functional>

namespace OpenDocuments {

// Queues the file and reads it as soon as nothing stands in the way.
void request(const QString& path);
// Requests not read yet.
int pending();
// What stands in the way; by default an exchange of the main window in progress. For tests.
void setBusyCheck(std::function<bool()> busy);
// How often a held request is tried again, in milliseconds.
constexpr int kRetryMs = 100;

}  // namespace OpenDocuments
