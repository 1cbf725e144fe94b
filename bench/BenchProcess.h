#pragma once
// For benchmarks that run the simulated altimeter in a process of their own: this process's
// processor time, a line from a pipe, and the system's load average to print beside a figure.

#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

// User and system time of this process alone, in seconds.
inline double cpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One line from `fd`, without its line end.
inline QString readLine(int fd) {
  QByteArray line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return QString::fromLocal8Bit(line);
}

// The 1, 5 and 15 minute load averages from /proc/loadavg, "?" when it cannot be read.
inline QString loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
  const QList<QByteArray> parts = f.readAll().split(' ');
  return parts.size() >= 3 ? QString::fromLatin1(parts[0] + ' ' + parts[1] + ' ' + parts[2])
                           : QStringLiteral("?");
}
