/*
 * Runs the simulated altimeter in a forked child and drives it from the parent over two pipes, one
 * for single-letter commands and one for answers. The child first sends its terminal's path and a
 * newline, which the constructor waits for; after that a command gets one byte back, except 't',
 * which gets a count and that many records. Nothing in the stream marks which answer belongs to
 * which command, so each must be read in full before the next command goes out.
 */
#include "sim/SimPtyProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdint>

namespace {

// A pipe may take only part of a buffer, so this goes on from where the last write ended. On
// false, some bytes may already have gone.
bool writeAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool readAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

// The altimeter's process: serves until told to stop, answering every command with one byte,
// or with the turnarounds asked for.
[[noreturn]] void serveAltimeter(int model, const std::function<void(SimAltimeter&, SimPty&)>& setup,
                                 const QString& linkPath, int control, int answers) {
  int argc = 1;
  char name[] = "altimeter";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  SimAltimeter sim(model);
  SimPty pty(&sim, linkPath);
  if (setup) setup(sim, pty);
  // A terminal that did not open sends a bare newline, so path_ stays empty and started() is
  // false.
  const QByteArray path = (pty.isOpen() ? pty.path().toLocal8Bit() : QByteArray()) + '\n';
  if (!writeAll(answers, path.constData(), size_t(path.size()))) _exit(1);
  pty.serve(control, [&](char command) {
    char answer = 1;
    switch (command) {
      case 'A':
      case 'a':
        pty.adapter = command == 'A';
        break;
      case 'L':
      case 'l':
        pty.adapterModel.lowLatency = command == 'L';
        break;
      case 'p':
        answer = pty.plugIn() ? 1 : 0;
        break;
      case 'u':
        pty.pullCable();
        break;
      case 't': {
        // The records cross as raw memory, which works because both ends are the same program. The
        // count goes first to tell the reader how much follows, and the usual one-byte answer is
        // skipped.
        const std::vector<SimPty::Turnaround> t = pty.takeTurnarounds();
        const std::uint32_t count = std::uint32_t(t.size());
        writeAll(answers, &count, sizeof count);
        if (count > 0) writeAll(answers, t.data(), t.size() * sizeof(SimPty::Turnaround));
        return true;
      }
      case 'x':
        // Answered before the loop ends, since stop() reads this byte before it waits for the
        // process.
        writeAll(answers, &answer, 1);
        return false;
      default:
        answer = 0;
    }
    writeAll(answers, &answer, 1);
    return true;
  });
  // Leaves without the exit handlers and stdio buffers that fork() copied from the parent.
  _exit(0);
}

}  // namespace

SimPtyProcess::SimPtyProcess(int model, std::function<void(SimAltimeter&, SimPty&)> setup,
                             const QString& linkPath) {
  // A write to a process that has ended must not end this one.
  signal(SIGPIPE, SIG_IGN);
  int toChild[2], fromChild[2];
  if (pipe(toChild) != 0) return;
  if (pipe(fromChild) != 0) {
    ::close(toChild[0]);
    ::close(toChild[1]);
    return;
  }
  pid_ = fork();
  if (pid_ == 0) {
    ::close(toChild[1]);
    ::close(fromChild[0]);
    serveAltimeter(model, setup, linkPath, toChild[0], fromChild[1]);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  // Stored before the fork's result is checked, so the destructor closes both pipes even if no
  // child was made.
  control_ = toChild[1];
  answers_ = fromChild[0];
  if (pid_ < 0) return;
  QByteArray line;
  char c;
  while (::read(answers_, &c, 1) == 1 && c != '\n') line += c;
  path_ = QString::fromLocal8Bit(line);
}

SimPtyProcess::~SimPtyProcess() {
  stop();
  if (control_ >= 0) ::close(control_);
  if (answers_ >= 0) ::close(answers_);
}

bool SimPtyProcess::ask(char command) {
  char answer = 0;
  return pid_ > 0 && writeAll(control_, &command, 1) && readAll(answers_, &answer, 1) && answer == 1;
}

bool SimPtyProcess::setAdapter(bool on) { return ask(on ? 'A' : 'a'); }
bool SimPtyProcess::setLowLatency(bool on) { return ask(on ? 'L' : 'l'); }
bool SimPtyProcess::plugIn() { return ask('p'); }
bool SimPtyProcess::pullCable() { return ask('u'); }

std::vector<SimPty::Turnaround> SimPtyProcess::takeTurnarounds() {
  std::vector<SimPty::Turnaround> t;
  const char command = 't';
  std::uint32_t count = 0;
  if (pid_ <= 0 || !writeAll(control_, &command, 1) || !readAll(answers_, &count, sizeof count)) return t;
  t.resize(count);
  // A partly read list is dropped whole.
  if (count > 0 && !readAll(answers_, t.data(), t.size() * sizeof(SimPty::Turnaround))) t.clear();
  return t;
}

void SimPtyProcess::stop() {
  if (pid_ <= 0) return;
  ask('x');
  // Reaps the child even when 'x' went unanswered; the -1 then makes later commands and a second
  // stop() do nothing.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}
