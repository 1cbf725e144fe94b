#pragma once
// The fonts the program names. "System", the regular interface font, and "SmallSystem", a
// smaller one used by most labels, are the desktop's interface font sized to the design. The
// faces that the plot and the printed report name ("Arial", "Helvetica", "Courier") are
// seldom installed on Linux; the faces made to their metrics stand in for them.

#include <QFont>

QFont systemFont();
QFont smallSystemFont();

// Makes "Arial" and "Helvetica" resolve to Liberation Sans (or Arimo) and "Courier" to
// Liberation Mono (or Cousine) where the named face itself is missing, whatever the system's
// font configuration would otherwise pick: texts placed to the design's widths then fit. When
// none of them is installed, the usual match by kind stays. Called once at start-up, and by
// every user of those names before its first text; later calls do nothing.
void useMetricCompatibleFaces();
