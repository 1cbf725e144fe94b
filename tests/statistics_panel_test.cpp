// The statistics panel's texts, built from plain values: the apogee label and power-loss
// flag, the labels a download's header fills, the labels that depend on the model, and the
// printed report's figures.
#include <QtTest>

#include "app/logic/FlightRecord.h"
#include "app/logic/StatisticsPanel.h"
#include "link/logic/DownloadRecords.h"
#include "sim/SimAltimeter.h"

namespace {
// Checks that plain values turn into the statistics panel's texts, with no window or serial link
// involved. Raw apogee replies go through the download decoder and then the panel's formatter, so
// both are tested together, while the other tests call the panel's functions directly. Qt Test
// pairs a slot with the one of the same name ending in _data and runs it once per row, so column
// names and types must match the QFETCH lines.
QByteArray bytes(std::initializer_list<int> values) { return SimAltimeter::bytes(values); }
}  // namespace

class StatisticsPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void apogee_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    // The three bytes are read high byte first: 0 * 65536 + 5 * 256 + 222 = 1502.
    QTest::newRow("1502 feet") << bytes({0, 5, 222}) << "1502' AGL";
    QTest::newRow("zero shows a digit") << bytes({0, 0, 0}) << "0' AGL";
    // 254 is the largest first byte that still counts as height: 254 * 65536 + 255 * 256 + 255 =
    // 16711679. A signed reading would come out negative.
    QTest::newRow("high byte counts, unsigned") << bytes({254, 255, 255}) << "16711679' AGL";
    // A first byte of 255 is the power-loss mark, so 12 and 34 never reach the text.
    QTest::newRow("power loss, whatever follows") << bytes({255, 12, 34}) << "PWRLOSS";
  }
  void apogee() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    const DownloadRecords::Apogee a = DownloadRecords::decodeApogee(reply);
    QCOMPARE(StatisticsPanel::apogeeText(a.powerLoss, a.feet), text);
  }

  // The completion reads the apogee back from its label.
  void apogeeFromItsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("apogee");
    QTest::newRow("label") << "1502' AGL" << 1502;
    QTest::newRow("zero") << "0' AGL" << 0;
    QTest::newRow("a fraction is truncated") << "12.9 ft" << 12;
    // A power-loss label reads back as 0, the same as a true apogee of zero, so the number alone
    // can't tell them apart.
    QTest::newRow("no number") << "PWRLOSS" << 0;
    QTest::newRow("empty") << "" << 0;
  }
  void apogeeFromItsText() {
    QFETCH(QString, text);
    QFETCH(int, apogee);
    QCOMPARE(StatisticsPanel::apogeeFromText(text), apogee);
  }

  void headerLabels() {
    QCOMPARE(StatisticsPanel::headerGroundText(-2), QStringLiteral("-2' MSL"));
    QCOMPARE(StatisticsPanel::headerGroundText(850), QStringLiteral("850' MSL"));
    QCOMPARE(StatisticsPanel::numSampText(16000), QStringLiteral("16000"));
    QCOMPARE(StatisticsPanel::headerMainDepText(500), QStringLiteral("500' AGL"));
    QCOMPARE(StatisticsPanel::headerApgDelText(12), QStringLiteral("12 SEC"));
  }

  void modelLabels_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("apgDel");
    QTest::addColumn<QString>("mainDep");
    QTest::addColumn<QString>("name");
    // Model 1 shows N/A for both settings even though the test passes numbers for them.
    QTest::newRow("Wisp") << 1 << "N/A"
                          << "N/A"
                          << "Wisp";
    QTest::newRow("TR300") << 2 << "0 SEC"
                           << "0' AGL"
                           << "TR300";
    QTest::newRow("TRQX") << 3 << "0 SEC"
                          << "0' AGL"
                          << "TRQX";
    // An unknown model yields empty strings in all three fields.
    QTest::newRow("unknown: untouched") << 7 << ""
                                        << ""
                                        << "";
  }
  void modelLabels() {
    QFETCH(int, model);
    QFETCH(QString, apgDel);
    QFETCH(QString, mainDep);
    QFETCH(QString, name);
    const StatisticsPanel::ModelLabels l = StatisticsPanel::modelLabels(model, 0, 0);
    QCOMPARE(l.apgDel, apgDel);
    QCOMPARE(l.mainDep, mainDep);
    QCOMPARE(l.model, name);
  }

  void reportFigures() {
    FlightRecord r;
    r.DeviceID = 1;
    r.Apogee = 1502;
    r.Ground = -20;
    r.MainSetting = 500;
    r.ApogeeDelay = 2;
    r.FlightNumber = 7;
    r.MaxIDrogue = 255;
    r.MaxIMain = 12;
    StatisticsPanel::ReportTexts t = StatisticsPanel::ofReport(r, 990);
    // The report puts no space before AGL and MSL, unlike the panel's labels, but keeps the one
    // before SEC. The 990 comes from the second argument, not from the record.
    const QStringList model1 = {"1502'AGL", "-20'MSL", "990", "N/A", "N/A", "7"};
    for (int i = 0; i < 6; ++i) QCOMPARE(t.rows[i], model1[i]);
    QCOMPARE(t.model, QStringLiteral("Wisp"));
    // A stored 255 prints as dashes, whereas 12 prints as a current with its unit.
    QCOMPARE(t.maxID, QStringLiteral("--"));
    QCOMPARE(t.maxIM, QStringLiteral("12A"));

    r.DeviceID = 9;  // outside the table: no name, and the header's settings are shown
    // The apogee is still 1502 from above, so this shows that the flag wins over the number.
    r.PowerLoss = true;
    t = StatisticsPanel::ofReport(r, 990);
    QCOMPARE(t.rows[0], QStringLiteral("PWRLOSS"));
    QCOMPARE(t.rows[3], QStringLiteral("500'AGL"));
    QCOMPARE(t.rows[4], QStringLiteral("2 SEC"));
    QCOMPARE(t.model, QString());
  }
};

// No GUI application is created, so the code under test must stay free of widgets.
QTEST_GUILESS_MAIN(StatisticsPanelTest)
#include "statistics_panel_test.moc"
