/*
 * Builds one long help string by appending pieces in reading order, with no state kept between
 * calls. A piece followed by n closes its line and n + n also leaves a blank line, while a piece
 * without n runs straight on into the next. The figures and model names are typed into the prose,
 * so they do not follow the program's constants or model table when those change.
 */
#include "app/logic/PlotHelp.h"

QString plotHelpText() {
  const QString n = QStringLiteral("\n");
  QString t = QStringLiteral("Lots of info below, make sure you scroll down to get all of it!") + n + n;
  t += QStringLiteral("Apogee Alt:  The highest altitude above ground level that your rocket went.") + n;
  t += QStringLiteral("Ground Elev:  This represents the elevation of the launch site when the ambient barometric "
                      "pressure at sea level is 29.92\"Hg.  On days with a higher barometric pressure ");
  // Continues the sentence begun in the piece above, whose trailing space keeps the words apart.
  // As a worked case, 30.12"Hg is 0.2 above 29.92, so the elevation reads about 200' low.
  t += QStringLiteral("this will read about 100' low for every 0.1\"Hg greater than 29.92\"Hg.  When the barometric "
                      "pressure is lower than 29.92\"Hg, this will read about 100' high for every 0.1\"Hg "
                      "difference.  ");
  t += QStringLiteral("You can check with your local airport to find the current sea-level barometric pressure.  ") + n;
  t += QStringLiteral("Note:  This value is reported for informational purposes only, you do not need to adjust the "
                      "Apogee altitude which is always reported in altitude above ground level.") + n + n;
  // The rate is a literal here: 1200 samples make 60 seconds, and the largest flight in the model
  // table, 23000 samples, makes 1150.
  t += QStringLiteral("NumSamps:  The number of samples (at 20 samples per second) acquired during the flight.  "
                      "Divide NumSamps by 20 to get the duration of the data set in seconds.") + n + n;
  t += QStringLiteral("Main Deploy:  The altitude in feet that the main deployment channel was set to fire at.  ") + n;
  t += QStringLiteral("Apogee Delay:  The number of seconds after apogee that the drogue channel was set to fire at "
                      "(usually zero). ") + n + n;
  t += QStringLiteral("Note:  If you have two altimeters installed for redundancy, set a one second Apogee Delay on "
                      "one altimeter and leave the other set to zero.  Do not set more than one second of delay "
                      "unless you fully understand the consequences. ") + n + n;
  t += QStringLiteral("FlightNum:  The serial number of the flight being displayed.  Flights 1 & 2 are from factory "
                      "calibration and testing, and flights 3 and later are user flights.") + n + n;
  // The restriction matches the model table, where only the TRQX entry has firing currents; a
  // change there needs the same change in this line and the next.
  t += QStringLiteral("PID:  The peak current consumed by the Drogue ematch during its firing interval for this "
                      "flight (TRQX only).") + n;
  t += QStringLiteral("PIM:  The peak current consumed by the Main ematch during its firing interval for this flight "
                      "(TRQX only).") + n + n;
  t += QStringLiteral("Note:  Displaying the Voltage curve (and inspecting the voltage data with the inspector) can "
                      "provide useful information about your installation.  If you notice that the ");
  t += QStringLiteral("battery voltage drops significantly when the deployment channels fire, this can indicate that "
                      "your battery is marginal for supplying the current needed by the ematch.  ") + n;
  t += QStringLiteral("Hint - Enable the Deployment Markers in the Preferences menu to see the firing points on the "
                      "graph.  The firing points in the inspector window are highlighted in red.  ") + n;
  t += QStringLiteral("A fast acting, low current commercial ematch (e.g. ") + QStringLiteral("Ferrin Q-Match") +
       QStringLiteral(") will show little or no voltage drop with a good battery.  If the voltage channel drops to "
                      "zero during the entire firing ");
  // One second is 20 samples at the rate given above, so this sign is a run of about 20 zero
  // readings.
  t += QStringLiteral("interval (one second), this is a sign of a shorted ematch or an extremely weak battery.  If "
                      "the voltage channel shows oscillations from full battery voltage to a much lower ");
  t += QStringLiteral("value (or zero) outside of the firing interval, this is a sign of a poor connection, "
                      "defective power switch, or defective battery.  Locate and correct such problems before "
                      "attempting ");
  t += QStringLiteral("to launch your rocket again.  ") + n;
  // A tenth of a volt is one stored unit on models 2 and 3 but ten units on model 1.
  t += QStringLiteral("NOTE:  The voltage channel is not filtered to allow it to capture and display very short "
                      "duration outages.  As a result, minor oscillation of +/- 0.1 volt ");
  t += QStringLiteral("is normal and not a sign of problems with your installation.");
  // The last piece adds no n, so the text ends without a line break.
  return t;
}
