#pragma once
// The text the main window's Help button shows: what the statistics panel's values mean and
// what the voltage curve can tell about an installation.

#include <QString>

QString plotHelpText();
