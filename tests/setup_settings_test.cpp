// The setup window's rules without a window: what each model code gives the setup, test and
// beeper windows, the limits Update Alt puts into out-of-range fields and what it then sends, the
// order of the writes, what counts as waiting to be written, the status texts of failed reads
// and writes, and where the settings sheet goes on the page.
#include <QtTest>

#include "altimeter/logic/SettingsSheet.h"
#include "altimeter/logic/SetupSettings.h"
#include "app/logic/Models.h"

using namespace SetupSettings;

namespace {

// A sheet whose every field lies within its limits, no apogee delay set.
Sheet withinLimits(int model) {
  Sheet s;
  s.model = model;
  s.texts[LaunchDetect] = "300";
  s.texts[PowerupDelay] = "0";
  s.texts[SirenDelay] = "0";
  for (int i = 1; i <= 9; ++i) {
    s.texts[mainField(i)] = "500";
    s.texts[apogeeDelayField(i)] = "0";
  }
  s.profile = s.profileSelected = 1;
  return s;
}

QByteArray lettersOf(const QList<Write>& writes) {
  QByteArray letters;
  for (const Write& w : writes) letters += w.setting.letter;
  return letters;
}

}  // namespace

class SetupSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // What the windows decide by the model code: whether the setup and test windows serve it,
  // whether the setup window enables the preset rows and asks for the preset choice, whether it
  // reads and writes the presets, whether it offers the Sound button, and the lowest launch
  // detect altitude it lets through. Codes outside the table get what an unknown code gets.
  void modelCapabilities_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("served");
    QTest::addColumn<bool>("presetChoice");
    QTest::addColumn<bool>("presets");
    QTest::addColumn<bool>("beeper");
    QTest::addColumn<int>("launchDetectFloor");
    QTest::newRow("0") << 0 << false << true << false << false << 0;
    QTest::newRow("1 Wisp") << 1 << true << false << false << false << 40;
    QTest::newRow("2 TR300") << 2 << true << true << true << false << 160;
    QTest::newRow("3 TRQX") << 3 << true << true << true << true << 160;
    QTest::newRow("4") << 4 << false << true << false << false << 0;
    QTest::newRow("255") << 255 << false << true << false << false << 0;
  }
  void modelCapabilities() {
    QFETCH(int, code);
    QFETCH(bool, served);
    QFETCH(bool, presetChoice);
    QFETCH(bool, presets);
    QFETCH(bool, beeper);
    QFETCH(int, launchDetectFloor);
    QCOMPARE(Models::isKnown(code), served);
    QCOMPARE(Models::codes().contains(code), served);
    QCOMPARE(readsPresetChoice(code), presetChoice);
    QCOMPARE(hasPresets(code), presets);
    QCOMPARE(Models::hasBeeper(code), beeper);
    QCOMPARE(Models::of(code).launchDetectFloor, launchDetectFloor);
  }
  // The setup window's presence test compares the answers with the codes in this order.
  void modelCodesInOrder() { QCOMPARE(Models::codes(), (QList<int>{1, 2, 3})); }

  // Each correction of Update Alt: the text typed, what the field shows after the check, the
  // value sent, and whether the status will say that values were corrected.
  void limits_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("written");
    QTest::addColumn<bool>("corrected");
    QTest::addColumn<bool>("warning");
    const int ld = LaunchDetect, pud = PowerupDelay, sd = SirenDelay, m3 = mainField(3),
              ad5 = apogeeDelayField(5);
    QTest::newRow("TR300 launch detect 100") << 2 << ld << "100"
                                             << "160" << 160 << true << false;
    QTest::newRow("TRQX launch detect 159.9") << 3 << ld << "159.9"
                                              << "160" << 160 << true << false;
    QTest::newRow("TR300 launch detect 160") << 2 << ld << "160"
                                             << "160" << 160 << false << false;
    QTest::newRow("TR300 launch detect 300") << 2 << ld << "300"
                                             << "300" << 300 << false << false;
    QTest::newRow("TR300 launch detect 301") << 2 << ld << "301"
                                             << "300" << 300 << true << false;
    QTest::newRow("TR300 launch detect abc") << 2 << ld << "abc"
                                             << "160" << 160 << true << false;
    QTest::newRow("Wisp launch detect 100") << 1 << ld << "100"
                                            << "100" << 100 << false << false;
    QTest::newRow("Wisp launch detect 150.7") << 1 << ld << "150.7"
                                              << "150.7" << 150 << false << false;
    QTest::newRow("Wisp launch detect 30") << 1 << ld << "30"
                                           << "40" << 40 << true << false;
    QTest::newRow("Wisp launch detect 500") << 1 << ld << "500"
                                            << "300" << 300 << true << false;
    QTest::newRow("Wisp launch detect abc") << 1 << ld << "abc"
                                            << "40" << 40 << true << false;
    QTest::newRow("code 7 launch detect 20") << 7 << ld << "20"
                                             << "20" << 20 << false << false;
    QTest::newRow("code 7 launch detect 500") << 7 << ld << "500"
                                              << "300" << 300 << true << false;
    // Nothing goes out that two bytes cannot carry, whatever the model code.
    QTest::newRow("code 7 launch detect -5") << 7 << ld << "-5"
                                             << "0" << 0 << true << false;
    QTest::newRow("powerup delay 61") << 2 << pud << "61"
                                      << "60" << 60 << true << false;
    QTest::newRow("powerup delay 60") << 1 << pud << "60"
                                      << "60" << 60 << false << false;
    QTest::newRow("powerup delay -1") << 3 << pud << "-1"
                                      << "0" << 0 << true << false;
    QTest::newRow("powerup delay 12abc") << 3 << pud << " 12abc"
                                         << " 12abc" << 12 << false << false;
    QTest::newRow("siren delay 121") << 1 << sd << "121"
                                     << "120" << 120 << true << false;
    QTest::newRow("siren delay -3") << 7 << sd << "-3"
                                    << "0" << 0 << true << false;
    QTest::newRow("siren delay abc") << 2 << sd << "abc"
                                     << "abc" << 0 << false << false;
    QTest::newRow("main 12000") << 2 << m3 << "12000"
                                << "9999" << 9999 << true << false;
    QTest::newRow("main 9999") << 3 << m3 << "9999"
                               << "9999" << 9999 << false << false;
    QTest::newRow("main 100") << 3 << m3 << "100"
                              << "100" << 100 << false << false;
    QTest::newRow("main 50") << 3 << m3 << "50"
                             << "100" << 100 << true << false;
    QTest::newRow("main empty") << 2 << m3 << ""
                                << "100" << 100 << true << false;
    QTest::newRow("main 150.7") << 3 << m3 << "150.7"
                                << "150.7" << 150 << false << false;
    QTest::newRow("Wisp main 50, not checked") << 1 << m3 << "50"
                                               << "50" << 50 << false << false;
    QTest::newRow("code 7 main 50, not checked") << 7 << m3 << "50"
                                                 << "50" << 50 << false << false;
    QTest::newRow("apogee delay 9") << 2 << ad5 << "9"
                                    << "6" << 6 << true << true;
    QTest::newRow("apogee delay 6") << 3 << ad5 << "6"
                                    << "6" << 6 << false << true;
    QTest::newRow("apogee delay -1") << 3 << ad5 << "-1"
                                     << "0" << 0 << true << false;
    QTest::newRow("apogee delay 0.5") << 3 << ad5 << "0.5"
                                      << "0.5" << 0 << false << true;
    QTest::newRow("Wisp apogee delay 9") << 1 << ad5 << "9"
                                         << "9" << 9 << false << false;
  }
  void limits() {
    QFETCH(int, model);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, written);
    QFETCH(bool, corrected);
    QFETCH(bool, warning);
    Sheet s = withinLimits(model);
    s.texts[field] = typed;
    const LimitCheck c = applyLimits(s);
    QCOMPARE(s.texts[field], shown);
    QCOMPARE(c.corrected, corrected);
    QCOMPARE(c.warning, warning);
    QCOMPARE(c.replaced, corrected ? QList<int>{field} : QList<int>{});
    QCOMPARE(s.changed[field], corrected);  // a corrected field is written
    QCOMPARE(valueWritten(s.texts[field], setting(field).width), written);
  }

  // The checks run field by field in the table's order, all of a preset before the next.
  void limitsRunInOrder() {
    Sheet s;
    s.model = 3;
    for (QString& t : s.texts) t = "-7";
    const LimitCheck c = applyLimits(s);
    QList<int> order{LaunchDetect, PowerupDelay, SirenDelay};
    for (int i = 1; i <= 9; ++i) order << mainField(i) << apogeeDelayField(i);
    QCOMPARE(c.replaced, order);
    QCOMPARE(s.texts[LaunchDetect], QString("160"));
    QCOMPARE(s.texts[mainField(9)], QString("100"));
    QCOMPARE(s.texts[apogeeDelayField(9)], QString("0"));
    QVERIFY(!c.warning);
    s.model = 1;
    for (QString& t : s.texts) t = "-7";
    QCOMPARE(applyLimits(s).replaced, (QList<int>{LaunchDetect, PowerupDelay, SirenDelay}));
  }

  // A field whose read failed shows what no altimeter said; unless the user edited it, it is
  // neither corrected nor written.
  void unreadFieldsAreLeftAlone() {
    Sheet s = withinLimits(2);
    s.texts[LaunchDetect] = "0";
    s.texts[mainField(4)] = "";
    s.unread[LaunchDetect] = s.unread[mainField(4)] = true;
    const LimitCheck c = applyLimits(s);
    QVERIFY(!c.corrected);
    QCOMPARE(s.texts[LaunchDetect], QString("0"));
    QCOMPARE(s.texts[mainField(4)], QString(""));
    s.changed[LaunchDetect] = s.changed[mainField(4)] = true;
    s.changed[SirenDelay] = true;
    QCOMPARE(lettersOf(writes(s)), QByteArray("k"));
  }

  void valuesWithinTheirWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value");
    QTest::newRow("fraction") << "150.7" << 2 << 150;
    QTest::newRow("negative fraction") << "-0.5" << 2 << 0;
    QTest::newRow("negative") << "-5" << 2 << 0;
    QTest::newRow("above two bytes") << "70000" << 2 << 65535;
    QTest::newRow("above one byte") << "300" << 1 << 255;
    QTest::newRow("huge") << "1e400" << 2 << 65535;
    QTest::newRow("no number") << "abc" << 1 << 0;
    QTest::newRow("leading blanks") << "  42 feet" << 2 << 42;
  }
  void valuesWithinTheirWidth() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, value);
    QCOMPARE(valueWritten(text, width), value);
  }

  // Everything changed on a model 3: the writing's order, each with its letter, index byte,
  // width and value.
  void writesInTheirOrder() {
    Sheet s = withinLimits(3);
    s.changed.fill(true);
    s.telemetry = 2;
    s.profileSelected = 4;
    s.texts[SirenDelay] = "30";
    s.texts[mainField(2)] = "1200";
    s.texts[apogeeDelayField(2)] = "3";
    const QList<Write> list = writes(s);
    QCOMPARE(lettersOf(list), QByteArray("lkpt#") + QByteArray("mh").repeated(9));
    QCOMPARE(list[1].value, 30);
    QCOMPARE(list[3].value, 2);
    QCOMPARE(list[4].value, 4);
    QCOMPARE(list[7].field, mainField(2));
    QCOMPARE(list[7].setting.index, 2);
    QCOMPARE(list[7].setting.width, 2);
    QCOMPARE(list[7].value, 1200);
    QCOMPARE(list[8].setting.index, 2);
    QCOMPARE(list[8].setting.width, 1);
    QCOMPARE(list[8].value, 3);
    for (const Write& w : list.mid(0, 4)) QCOMPARE(w.setting.index, -1);

    // Model 1 and other codes write no preset and no preset choice, whatever their flags.
    s.model = 1;
    QCOMPARE(lettersOf(writes(s)), QByteArray("lkpt"));
    s.model = 7;
    QCOMPARE(lettersOf(writes(s)), QByteArray("lkpt"));
  }

  // Only what changed goes out; a preset choice outside 1 to 9 and a telemetry entry of none
  // never do.
  void onlyChangesAreWritten() {
    Sheet s = withinLimits(2);
    QVERIFY(writes(s).isEmpty());
    s.changed[apogeeDelayField(7)] = true;
    QCOMPARE(lettersOf(writes(s)), QByteArray("h"));
    s.changed.fill(false);
    s.profileSelected = 6;
    QCOMPARE(lettersOf(writes(s)), QByteArray("#"));
    for (int outside : {0, 10, -1}) {
      s.profileSelected = outside;
      QVERIFY(writes(s).isEmpty());
    }
    s.changed[Telemetry] = true;
    s.telemetry = -1;
    QVERIFY(writes(s).isEmpty());
  }

  void pendingChanges_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("field");  // the one changed flag set, -1 none
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("pending");
    QTest::newRow("nothing") << 3 << -1 << 1 << 1 << false;
    QTest::newRow("launch detect, Wisp") << 1 << int(LaunchDetect) << 0 << 0 << true;
    QTest::newRow("telemetry, code 7") << 7 << int(Telemetry) << 0 << 0 << true;
    QTest::newRow("main 2, TR300") << 2 << mainField(2) << 1 << 1 << true;
    QTest::newRow("apogee delay 9, TRQX") << 3 << apogeeDelayField(9) << 1 << 1 << true;
    QTest::newRow("main 2, Wisp") << 1 << mainField(2) << 0 << 0 << false;
    QTest::newRow("main 2, code 7") << 7 << mainField(2) << 0 << 0 << false;
    QTest::newRow("another preset, TRQX") << 3 << -1 << 1 << 5 << true;
    QTest::newRow("another preset, Wisp") << 1 << -1 << 1 << 5 << false;
    QTest::newRow("preset read as 0") << 3 << -1 << 0 << 0 << false;
    QTest::newRow("preset read as 12") << 3 << -1 << 12 << 12 << false;
    QTest::newRow("preset 3 chosen after a failed read") << 2 << -1 << 0 << 3 << true;
  }
  void pendingChanges() {
    QFETCH(int, model);
    QFETCH(int, field);
    QFETCH(int, profile);
    QFETCH(int, selected);
    QFETCH(bool, pending);
    Sheet s = withinLimits(model);
    if (field >= 0) s.changed[field] = true;
    s.profile = profile;
    s.profileSelected = selected;
    QCOMPARE(SetupSettings::pendingChanges(s), pending);
  }

  // What the read puts into the fields: a preset's 0 shows no digit at all.
  void shownTexts() {
    QCOMPARE(shownText(SirenDelay, 0), QString("0"));
    QCOMPARE(shownText(LaunchDetect, 65535), QString("65535"));
    QCOMPARE(shownText(mainField(1), 0), QString(""));
    QCOMPARE(shownText(mainField(1), 1500), QString("1500"));
    QCOMPARE(shownText(apogeeDelayField(1), 0), QString(""));
    QCOMPARE(shownText(apogeeDelayField(1), 3), QString("3"));
  }

  void statusTexts() {
    QCOMPARE(notReadStatus({LaunchDetect, mainField(3)}, {}), QString("Not read: Launch Detect, Main 3"));
    QList<int> all{SirenDelay, Telemetry, PresetChoice};
    for (int i = 1; i <= 9; ++i) all << mainField(i);
    all << apogeeDelayField(2) << apogeeDelayField(5) << apogeeDelayField(6) << apogeeDelayField(7);
    QCOMPARE(notReadStatus(all, {"Serial #"}),
             QString("Not read: Siren Delay, Telemetry, Preset #, Serial #, Main 1-9, Apogee Delay 2,5-7"));
    QCOMPARE(notReadStatus({}, {"Model"}), QString("Not read: Model"));
    QCOMPARE(notWrittenStatus(1), QString("Update incomplete: 1 setting not written."));
    QCOMPARE(notWrittenStatus(3), QString("Update incomplete: 3 settings not written."));
  }

  // The sheet's rectangle on a printable area, for the 575 x 380 window: half the width,
  // centred, the height in the window's proportion (300 / 575 of the width) unless the page's
  // height cuts it, and halved as well then.
  void sheetPlacement_data() {
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // 720 x 300 / 575 = 375.65 -> 375, halved 187; x = (720 - 360) / 2, y = (540 - 187) / 2.
    QTest::newRow("in proportion") << 720 << 540 << 180 << 176 << 360 << 187;
    // 1000 x 300 / 575 = 521 exceeds the height 400: h = 400, halved 200.
    QTest::newRow("cut by the page height") << 1000 << 400 << 250 << 100 << 500 << 200;
    QTest::newRow("odd width") << 3301 << 2550 << 825 << 844 << 1650 << 861;
  }
  void sheetPlacement() {
    QFETCH(int, pageWidth);
    QFETCH(int, pageHeight);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, w);
    QFETCH(int, h);
    const SheetRect r = SettingsSheet::placement(pageWidth, pageHeight, 575, 380);
    QCOMPARE(r.x, x);
    QCOMPARE(r.y, y);
    QCOMPARE(r.w, w);
    QCOMPARE(r.h, h);
  }
};

QTEST_APPLESS_MAIN(SetupSettingsTest)
#include "setup_settings_test.moc"
