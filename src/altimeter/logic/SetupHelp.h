#pragma once
// The setup window's help: what its buttons do and what each setting means.

#include <QList>
#include <QString>

namespace SetupHelp {

inline const QString kTitle = QStringLiteral("Setup Help");

// The help in its segments, each with the number of line ends that follow it; a segment with
// none runs on into the next one in the same paragraph.
struct Segment {
  QString text;
  int lineEnds;
};
QList<Segment> segments();
// The whole text as the help window shows it.
QString text();

}  // namespace SetupHelp
