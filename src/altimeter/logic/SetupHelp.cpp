/*
 * Holds the setup help as an ordered list of text pieces and joins them into one string. The list
 * carries the layout as well as the words, since each piece states how many line ends come after
 * it. The joining adds nothing else, so any space needed between two pieces has to be part of the
 * text itself.
 */
#include "altimeter/logic/SetupHelp.h"

namespace SetupHelp {

// Builds a fresh list on each call, in reading order. A count of 1 starts the next piece on a new
// line, 2 also leaves an empty line between them, and 0 keeps both in one paragraph.
QList<Segment> segments() {
  // A piece with count 0 must end in its own blanks, as "if you are unsure.  " does before "Do NOT
  // add"; without them the two sentences would touch. The same holds for "frequency of ", which is
  // continued by "your particular beeper". Moving or removing a piece therefore means checking the
  // one before it.
  return {
      {QStringLiteral("Refresh:  Reloads current settings from altimeter and displays on screen"), 1},
      {QStringLiteral("Update Alt:  Sends information on screen to altimeter after changes"), 1},
      {QStringLiteral("Print:  Prints values from Setup screen for easy reference"), 2},
      {QStringLiteral(
           "Right side of screen contains altimeter info at top, and changeable items applicable to "
           "all altimeters below.  Items on left hand side only apply to TR300 altimeter."),
       2},
      {QStringLiteral(
           "Launch Detect is the altitude above ground that the altimeter begins recording data, and "
           "in the case of the TR300, arms the ejection charge control circuitry."),
       1},
      {QStringLiteral(
           "Adding Powerup Delay will increase the time between turning on the altimeter and when the "
           "altimeter begins to look for takeoff.  This is helpful when the altimeter must be turned "
           "on prior to insertion into the rocket, as the rocket should be closed up and stable before "
           "the altimeter begins looking for a launch condition."),
       1},
      {QStringLiteral(
           "Siren Delay is the time (post-flight) between reporting of altitude and velocity and the "
           "beginning of the 10 second rocket locater siren.  Set the delay to 0 if you don't want the "
           "siren.  Higher values will prolong battery life while the rocket is awaiting recovery."),
       1},
      {QStringLiteral(
           "Telemetry can be enabled to send real-time altitude information during flight to the Data "
           "connector.  You can choose to have this start while awaiting launch (OnPad) or only after "
           "launch (OnLaunch)."),
       2},
      {QStringLiteral("TR300/TRQX Specific Information:"), 1},
      {QStringLiteral(
           "You can change the number of the setup preset that will be used on subsequent flights by "
           "selecting the radio button for the preset that you want to use."),
       1},
      {QStringLiteral(
           "New Main Deploy values can be entered to change the altitude above ground that the main "
           "chute will be deployed at on descent.  You can change as many as you want at one time, not "
           "just the one for the currently selected preset."),
       1},
      {QStringLiteral(
           "Apogee Delay values can be entered for each preset.  This will delay the apogee (drogue) "
           "charge firing by the number of seconds that you specify.  This feature is intended for "
           "certain very specific circumstances and should be left at zero if you are unsure.  "),
       0},
      {QStringLiteral("Do NOT add an Apogee Delay unless you are sure of what you are doing, or significant "
                      "rocket damage could occur."),
       2},
      {QStringLiteral("When you have finished making any changes in the displayed information, click on the "
                      "'Update' button to copy them to the altimeter."),
       1},
      {QStringLiteral(
           "You can click on the 'Refresh' button to update the information on the screen from the "
           "settings that are currently stored in the altimeter."),
       2},
      {QStringLiteral(
           "The 'Sound' button (TRQX only) opens a window that will allow you to adjust the default "
           "beep frequency of the connected altimeter.  Making slight changes to hit the resonant "
           "frequency of "),
       0},
      {QStringLiteral("your particular beeper may result in a noticeable increase in volume."), 1},
  };
}

// Joins the segments in list order. As the last segment has a count of 1, the finished text ends
// with a line end.
QString text() {
  QString t;
  // The QString constructor used here repeats the character lineEnds times, so a count of 0 gives
  // an empty string and the next segment follows directly.
  for (const Segment& s : segments()) t += s.text + QString(s.lineEnds, QLatin1Char('\n'));
  return t;
}

}  // namespace SetupHelp
