#pragma once
// The program's messages that several tests expect, each stated once here, word for word as the
// user reads it. A titled box is recorded as "title | text".

#include <QString>

inline const QString kNoPort = QStringLiteral("Error opening port...  Is it in use by another program?");
inline const QString kNotFound = QStringLiteral("Altimeter not found, did you disconnect it?");
inline const QString kNotResponding = QStringLiteral("Altimeter not responding....");
inline const QString kCantOpen = QStringLiteral("Can't open selected serial port");
inline const QString kCorrupt = QStringLiteral("Preferences file is corrupt, preferences not loaded");
// Follows the saved port's name.
inline const QString kPortNotPresent =
    QStringLiteral(" Port not present -- Is your Linkbridge USB cable unplugged?");
inline const QString kNoAltimeter = QStringLiteral(
    "No altimeter found.  Check cables, make sure altimeter is ON, and that it is beeping the powerup "
    "settings.  If you have waited too long and it is silent, turn it OFF, wait 5 seconds, turn it back "
    "ON, and try again.");
// The titled box of a window that finds no altimeter as it opens.
inline const QString kNotFoundBox = QStringLiteral("Altimeter Not Found | ") + kNoAltimeter;
// A test firing of the main output whose off code did not go out.
inline const QString kMainMayBeOn = QStringLiteral(
    "The main output could not be switched off and may still be on.  Turn the altimeter OFF before you "
    "touch the ematch or the wiring.");
