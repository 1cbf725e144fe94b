#pragma once
// The test window's help: what each test does and how to test ematches on the ground.

#include <QString>

namespace TestHelp {

inline const QString kTitle = QStringLiteral("Altimeter Test Help");
QString text();

}  // namespace TestHelp
