#pragma once
// End-to-end runs through the system's own list of serial ports: in a private mount namespace a
// pseudo-terminal is bound over a serial device node that the system lists, so that the port
// chooser finds it like any adapter and QSerialPort opens it. Nothing of it is seen outside the
// test process.

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <QSerialPortInfo>
#include <QString>

// Call first thing in main(), before anything else starts. The namespace also gets a lock folder
// of its own: QSerialPort takes a lock file named after the device (LCK..ttyS0) in /run/lock, and
// another program on the machine holding the real device's lock, or a parallel test bound over
// the same node, would otherwise make the open fail.
inline bool enterPrivateMountNamespace() {
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  struct stat st;
  if (stat("/run/lock", &st) == 0 && S_ISDIR(st.st_mode) &&
      mount("tmpfs", "/run/lock", "tmpfs", MS_NOSUID | MS_NODEV, "mode=1777") != 0)
    return false;
  return true;
}

// The first listed port that is a character device, bound over by a pseudo-terminal while this
// lives.
class BoundSerialNode {
 public:
  explicit BoundSerialNode(const QString& ptyPath) {
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
      struct stat st;
      if (stat(info.systemLocation().toLocal8Bit().constData(), &st) == 0 && S_ISCHR(st.st_mode)) {
        name_ = info.portName();
        location_ = info.systemLocation();
        break;
      }
    }
    if (!location_.isEmpty())
      bound_ = mount(ptyPath.toLocal8Bit().constData(), location_.toLocal8Bit().constData(), nullptr, MS_BIND,
                     nullptr) == 0;
  }
  ~BoundSerialNode() {
    if (bound_) umount(location_.toLocal8Bit().constData());
  }
  BoundSerialNode(const BoundSerialNode&) = delete;
  BoundSerialNode& operator=(const BoundSerialNode&) = delete;

  bool found() const { return !location_.isEmpty(); }
  bool bound() const { return bound_; }
  // The name the system lists it by, as the port chooser shows it.
  QString name() const { return name_; }

 private:
  QString name_, location_;
  bool bound_ = false;
};
