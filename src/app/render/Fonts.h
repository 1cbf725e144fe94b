#pragma once
// The two interface fonts the windows are designed with: "System", the regular interface font,
// and "SmallSystem", a smaller one used by most labels.

#include <QFont>

QFont systemFont();
QFont smallSystemFont();
