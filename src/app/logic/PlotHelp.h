#pragma once
// The plot help's text: what the statistics panel's values mean and what the voltage curve can
// tell about an installation.

#include <QString>

QString plotHelpText();
