/*
 * Carries the setup window's values from reading to writing as plain data, with a Sheet as the
 * shared state. Before an update, applyLimits corrects the texts in the Sheet and marks what it
 * replaced as changed; writes then turns the changed fields into exchanges. That order matters,
 * because writes only fits a number into its bytes and knows nothing of the narrower limits.
 * Whether a model has presets decides throughout if the preset rows take part.
 */
#include "altimeter/logic/SetupSettings.h"

#include <QStringList>
#include <cmath>

#include "app/logic/Format.h"
#include "app/logic/Models.h"
#include "app/logic/TextNumbers.h"

namespace SetupSettings {

namespace {

// Which model codes a limit applies to.
enum class Applies { All, Wisp, WithPresets };

// A field's value above (or below) the bound is replaced by the bound's text.
struct Limit {
  Applies models;
  // True makes the bound a maximum, false a minimum.
  bool above;
  qint32 bound;
};

bool appliesTo(Applies m, int model) {
  switch (m) {
    case Applies::All:
      return true;
    case Applies::Wisp:
      return model == 1;
    case Applies::WithPresets:
      return hasPresets(model);
  }
  return false;
}

// The limits of each kind of field, in the order they are tested. A value equal to a bound passes.
QList<Limit> limitsOf(int field) {
  switch (field) {
    case LaunchDetect:
      // The minimum depends on the model: a text of 100 becomes 160 on a model with presets but
      // passes on model 1, where only values under 40 are raised.
      return {{Applies::WithPresets, false, 160}, {Applies::Wisp, false, 40}, {Applies::All, true, 300}};
    case PowerupDelay:
      return {{Applies::All, true, 60}, {Applies::All, false, 0}};
    case SirenDelay:
      return {{Applies::All, true, 120}, {Applies::All, false, 0}};
    default:
      if (isMain(field)) return {{Applies::WithPresets, true, 9999}, {Applies::WithPresets, false, 100}};
      if (isApogeeDelay(field)) return {{Applies::WithPresets, true, 6}, {Applies::WithPresets, false, 0}};
      return {};
  }
}

// The fields Update Alt checks, in its order: the general text fields, then preset by preset
// its main deploy and its apogee delay.
QList<int> checkOrder(int model) {
  QList<int> order{LaunchDetect, PowerupDelay, SirenDelay};
  if (!hasPresets(model)) return order;
  for (int preset = 1; preset <= 9; ++preset) order << mainField(preset) << apogeeDelayField(preset);
  return order;
}

// The largest unsigned value that fits; any width other than 1 is treated as two bytes.
qint32 widest(int width) { return width == 1 ? 255 : 65535; }

// "1-9", "2,5", "1-3,7".
QString presetList(const QList<int>& presets) {
  QStringList parts;
  // Each round takes one run of consecutive numbers, so the list must be ascending. For 1, 2, 3, 7
  // the first round stops at j = 2 and adds "1-3", and the second starts at i = 3 and adds "7".
  for (int i = 0; i < presets.size();) {
    int j = i;
    while (j + 1 < presets.size() && presets[j + 1] == presets[j] + 1) ++j;
    parts << (j > i ? QStringLiteral("%1-%2").arg(presets[i]).arg(presets[j]) : QString::number(presets[i]));
    i = j + 1;
  }
  return parts.join(QLatin1Char(','));
}

}  // namespace

Setting setting(int field) {
  switch (field) {
    case LaunchDetect:
      return {'l', -1, 2};
    case PowerupDelay:
      return {'p', -1, 2};
    case SirenDelay:
      return {'k', -1, 2};
    case Telemetry:
      return {'t', -1, 1};
    case PresetChoice:
      return {'#', -1, 1};
    default:
      // The preset number doubles as the index byte: field 7 is the main deploy of preset 3,
      // giving letter 'm', index 3 and two bytes.
      return isMain(field) ? Setting{'m', presetOf(field), 2} : Setting{'h', presetOf(field), 1};
  }
}

QString shownText(int field, qint32 value) {
  if (isMain(field)) return Format(value, QStringLiteral("####"));
  if (isApogeeDelay(field)) return Format(value, QStringLiteral("##"));
  return QString::number(value);
}

bool hasPresets(int model) { return Models::hasOutputs(model); }
bool readsPresetChoice(int model) { return model != 1; }

QList<int> generalReadOrder() { return {SirenDelay, PowerupDelay, LaunchDetect, Telemetry}; }

QList<int> writeOrder() {
  QList<int> order{LaunchDetect, SirenDelay, PowerupDelay, Telemetry, PresetChoice};
  for (int preset = 1; preset <= 9; ++preset) order << mainField(preset) << apogeeDelayField(preset);
  return order;
}

qint32 valueWritten(const QString& text, int width) {
  // Truncating first means "0.9" is sent as 0.
  const double v = std::trunc(leadingNumber(text));
  if (!(v > 0)) return 0;  // negative, and nothing that is not a number
  // The comparison is made in double, before the conversion, so a huge number cannot overflow
  // qint32. A text of "300" in one byte gives 255.
  return v >= widest(width) ? widest(width) : qint32(v);
}

bool presetChoiceChanged(const Sheet& s) {
  return isValidPreset(s.profileSelected) && s.profileSelected != s.profile;
}

bool pendingChanges(const Sheet& s) {
  // These four count on every model; the preset choice has no flag here but is judged by comparing
  // the two preset numbers.
  if (s.changed[LaunchDetect] || s.changed[SirenDelay] || s.changed[PowerupDelay] || s.changed[Telemetry])
    return true;
  if (!hasPresets(s.model)) return false;
  if (presetChoiceChanged(s)) return true;
  // Runs over main deploys and apogee delays together, as their fields lie next to each other at
  // the end of the enum.
  for (int f = kFirstMain; f < kFieldCount; ++f)
    if (s.changed[f]) return true;
  return false;
}

LimitCheck applyLimits(Sheet& s) {
  LimitCheck c;
  for (int field : checkOrder(s.model)) {
    // Skipping here also keeps an unread apogee delay from raising the warning.
    if (s.unread[field]) continue;
    QList<Limit> limits = limitsOf(field);
    // Whatever the model code, nothing is sent that its bytes cannot carry; on models 1 to 3
    // the limits above are narrower already.
    limits << Limit{Applies::All, false, 0} << Limit{Applies::All, true, widest(setting(field).width)};
    for (const Limit& l : limits) {
      if (!appliesTo(l.models, s.model)) continue;
      // The text is read anew for every limit, so a value just replaced is tested against the
      // remaining ones. With fractions kept, a powerup delay of "60.5" is over 60 and is replaced,
      // although truncation alone would also have sent 60.
      const double v = leadingNumber(s.texts[field]);
      if (!(l.above ? v > l.bound : v < l.bound)) continue;
      s.texts[field] = QString::number(l.bound);
      s.changed[field] = true;
      c.corrected = true;
      if (!c.replaced.contains(field)) c.replaced << field;
    }
    // Tested after the limits and whether or not the field changed: "9" has become "6" by now and
    // still warns.
    if (isApogeeDelay(field) && leadingNumber(s.texts[field]) > 0) c.warning = true;
  }
  return c;
}

QList<Write> writes(const Sheet& s) {
  QList<Write> list;
  for (int field : writeOrder()) {
    const Setting set = setting(field);
    // Telemetry is chosen from a list, so its value is the entry number and not a text; -1 sends
    // nothing.
    if (field == Telemetry) {
      if (s.changed[field] && s.telemetry >= 0 && s.telemetry < kTelemetryEntries)
        list << Write{field, set, s.telemetry};
    } else if (field == PresetChoice) {
      if (hasPresets(s.model) && presetChoiceChanged(s)) list << Write{field, set, s.profileSelected};
    } else if ((presetOf(field) == 0 || hasPresets(s.model)) && s.changed[field] && !s.unread[field]) {
      // A preset number of 0 marks a general field, which is sent on every model.
      list << Write{field, set, valueWritten(s.texts[field], set.width)};
    }
  }
  return list;
}

QString fieldName(int field) {
  switch (field) {
    case LaunchDetect:
      return QStringLiteral("Launch Detect");
    case PowerupDelay:
      return QStringLiteral("Powerup Delay");
    case SirenDelay:
      return QStringLiteral("Siren Delay");
    case Telemetry:
      return QStringLiteral("Telemetry");
    case PresetChoice:
      return QStringLiteral("Preset #");
    default:
      return (isMain(field) ? QStringLiteral("Main ") : QStringLiteral("Apogee Delay ")) +
             QString::number(presetOf(field));
  }
}

// General fields come first, then the other labels, then the presets, however they are mixed in
// the input. Preset numbers keep their input order within each kind, so they must arrive ascending
// for presetList to form ranges.
QString notReadStatus(const QList<int>& fields, const QStringList& others) {
  QStringList names;
  QList<int> mains, delays;
  for (int f : fields) {
    if (isMain(f))
      mains << presetOf(f);
    else if (isApogeeDelay(f))
      delays << presetOf(f);
    else
      names << fieldName(f);
  }
  names << others;
  if (!mains.isEmpty()) names << QStringLiteral("Main ") + presetList(mains);
  if (!delays.isEmpty()) names << QStringLiteral("Apogee Delay ") + presetList(delays);
  return QStringLiteral("Not read: ") + names.join(QStringLiteral(", "));
}

QString notWrittenStatus(int count) {
  return QStringLiteral("Update incomplete: %1 %2 not written.")
      .arg(count)
      .arg(count == 1 ? QStringLiteral("setting") : QStringLiteral("settings"));
}

}  // namespace SetupSettings
