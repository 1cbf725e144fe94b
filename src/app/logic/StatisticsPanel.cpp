/*
 * Turns plain numbers and flags into the texts shown for a flight, keeping no state between calls.
 * The small functions each build one label, while modelLabels, ofFlightRead and ofReport fill
 * whole structs from them or from patterns of their own. The model table decides whether a setting
 * is shown as a number or as "N/A", and the caller puts the returned texts on screen or paper.
 */
#include "app/logic/StatisticsPanel.h"

#include "app/logic/Format.h"
#include "app/logic/Models.h"
#include "app/logic/TextNumbers.h"

namespace StatisticsPanel {

namespace {

const QString kPowerLoss = QStringLiteral("PWRLOSS");
const QString kNotApplicable = QStringLiteral("N/A");

// Used by both modelLabels and ofFlightRead, so a download and an opened file word this setting
// alike.
QString settingMainDep(qint32 feet) { return Format(feet, QStringLiteral("###0")) + QStringLiteral("' AGL"); }
QString settingApgDel(qint32 seconds) {
  return Format(seconds, QStringLiteral("#0")) + QStringLiteral(" SEC");
}

}  // namespace

QString apogeeText(bool powerLoss, qint32 feet) {
  // The flag wins over the number, so `feet` is ignored here.
  if (powerLoss) return kPowerLoss;
  return Format(feet, QStringLiteral("#####0")) + QStringLiteral("' AGL");
}

// Reads back what apogeeText wrote: "1234' AGL" gives 1234 because reading stops at the
// apostrophe, and "PWRLOSS" gives 0 because it starts with no digit.
qint32 apogeeFromText(const QString& text) { return leadingInteger(text.toUtf8(), NumberForm::Decimal); }

QString currentText(qint32 amps) {
  if (amps == kNoCurrent) return QStringLiteral("--");
  return Format(amps, QStringLiteral("#0")) + QStringLiteral("A");
}

QString headerGroundText(qint32 ground) {
  return Format(ground, QStringLiteral("-#####")) + QStringLiteral("' MSL");
}
QString numSampText(qint32 numSamps) { return Format(numSamps, QStringLiteral("#####")); }
QString headerMainDepText(qint32 feet) {
  return Format(feet, QStringLiteral("####")) + QStringLiteral("' AGL");
}
QString headerApgDelText(qint32 seconds) {
  return Format(seconds, QStringLiteral("##")) + QStringLiteral(" SEC");
}

ModelLabels modelLabels(int deviceId, qint32 apogeeDelay, qint32 mainSetting) {
  ModelLabels l;
  // Returning early leaves all three texts empty, which the caller can tell apart from "N/A".
  if (!Models::isKnown(deviceId)) return l;
  if (Models::hasOutputs(deviceId)) {
    l.apgDel = settingApgDel(apogeeDelay);
    l.mainDep = settingMainDep(mainSetting);
  } else {
    l.apgDel = l.mainDep = kNotApplicable;
  }
  l.model = Models::name(deviceId);
  return l;
}

Texts ofFlightRead(const FlightRecord& r) {
  Texts p;
  p.model = Models::name(r.DeviceID);
  p.serialNumber = QString::number(r.SerialNumber);
  p.apogee = apogeeText(r.PowerLoss, r.Apogee);
  p.flightNumber = QString::number(r.FlightNumber);
  p.ground = Format(r.Ground, QStringLiteral("-####0")) + QStringLiteral("' MSL");
  p.numSamps = Format(r.NumSamps, QStringLiteral("####0"));
  if (Models::hasOutputs(r.DeviceID)) {
    p.mainDeploy = settingMainDep(r.MainSetting);
    p.apogeeDelay = settingApgDel(r.ApogeeDelay);
  } else {
    p.mainDeploy = p.apogeeDelay = kNotApplicable;
  }
  p.showCurrents = Models::hasFiringCurrents(r.DeviceID);
  // Both current texts are filled whatever showCurrents says, so a caller must check that flag
  // before showing them.
  p.maxID = currentText(r.MaxIDrogue);
  p.maxIM = currentText(r.MaxIMain);
  return p;
}

ReportTexts ofReport(const FlightRecord& r, qint32 drawnSamples) {
  ReportTexts t;
  const bool outputs = Models::headerHasDeployment(r.DeviceID);
  // The suffix joins only the number, since + binds tighter than ?:, so a power loss prints
  // without a unit.
  t.rows[0] = r.PowerLoss ? kPowerLoss : Format(r.Apogee, QStringLiteral("#####0")) + QStringLiteral("'AGL");
  t.rows[1] = Format(r.Ground, QStringLiteral("-####0")) + QStringLiteral("'MSL");
  t.rows[2] = Format(drawnSamples, QStringLiteral("#####"));
  t.rows[3] =
      outputs ? Format(r.MainSetting, QStringLiteral("####")) + QStringLiteral("'AGL") : kNotApplicable;
  // Unlike the main deploy row, this one shares the panel's helper and so its exact wording.
  t.rows[4] = outputs ? settingApgDel(r.ApogeeDelay) : kNotApplicable;
  t.rows[5] = Format(r.FlightNumber, QStringLiteral("#####"));
  t.model = Models::isKnown(r.DeviceID) ? Models::name(r.DeviceID) : QString();
  // The report writes a current in plain decimal digits.
  auto current = [](qint32 amps) {
    return amps == kNoCurrent ? QStringLiteral("--") : QString::number(amps) + QLatin1Char('A');
  };
  t.maxID = current(r.MaxIDrogue);
  t.maxIM = current(r.MaxIMain);
  return t;
}

}  // namespace StatisticsPanel
