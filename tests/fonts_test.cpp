// The faces the plot and the report name, and whether the texts placed to the design's widths
// fit with them. The program runs here under a font configuration without any alias rules, so
// that the faces come from the program's own choice and not from the system's configuration.
#include "app/render/Fonts.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "plot/PageSetup.h"
#include "plot/render/FlightReport.h"
#include "plot/render/PlotText.h"
#include "support/FlightFixtures.h"
#include "support/RecordingSurface.h"

namespace {

// The family a named face resolves to on a surface.
QString resolved(const QString& family) {
  RecordingSurface s(100, 100, 72);
  QPainter g(&s);
  return QFontInfo(unitFont(g, family, 10)).family();
}

}  // namespace

class FontsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")) &&
                 QFontDatabase::hasFamily(QStringLiteral("Liberation Mono")),
             "the Liberation faces are missing: install fonts-liberation2 (see README)");
  }

  void theNamedFacesTakeTheirMetricCompatibleStandIns() {
    QCOMPARE(resolved(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    QCOMPARE(resolved(QStringLiteral("Helvetica")), QStringLiteral("Liberation Sans"));
    QCOMPARE(resolved(QStringLiteral("Courier")), QStringLiteral("Liberation Mono"));
    useMetricCompatibleFaces();  // a second call changes nothing
    QCOMPARE(QFont::substitutes(QStringLiteral("Arial"))
                 .filter(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive)
                 .size(),
             1);
  }

  // Each caption of the model box and of the firing currents ends before its value, on the
  // papers most printed on, with the widest values a flight can carry.
  void reportCaptionsEndBeforeTheirValues_data() {
    QTest::addColumn<int>("paper");
    QTest::newRow("A4") << int(QPageSize::A4);
    QTest::newRow("Letter") << int(QPageSize::Letter);
  }
  void reportCaptionsEndBeforeTheirValues() {
    QFETCH(int, paper);
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
    printer.setPageOrientation(QPageLayout::Landscape);
    const PageMetrics page = pageMetricsOf(printer);
    for (int model : {1, 2, 3}) {
      FlightRecord f;
      makeFlight(f, model, 400, 1000);
      f.SerialNumber = 65535;
      f.MaxIDrogue = 255;
      f.MaxIMain = 255;
      ReportInputs in;
      in.fileName = QStringLiteral("Untitled");
      RecordingSurface s(page.W, page.H, page.resolution);
      {
        QPainter g(&s);
        drawFlightReport(g, page, f, in);
      }
      const QString name = QStringList{"Wisp", "TR300", "TRQX"}[model - 1];
      QList<std::pair<QString, QString>> pairs{{"Model:", name}, {"Serial #:", "65535"}};
      if (model == 3)
        pairs << std::pair{QString("PID: "), QString("--")} << std::pair{QString("PIM: "), QString("--")};
      for (const auto& [caption, value] : pairs) {
        const RecordingSurface::Text* c = s.find(caption);
        const RecordingSurface::Text* v = nullptr;  // the value next right on the caption's baseline
        for (const auto& t : s.texts)
          if (c && t.text == value && t.at.y() == c->at.y() && t.at.x() > c->at.x() &&
              (!v || t.at.x() < v->at.x()))
            v = &t;
        QVERIFY2(c && v, qPrintable(caption));
        // What the eye sees: the caption's ink against the value's.
        const double captionEnd = c->at.x() + QFontMetricsF(c->font, &s).tightBoundingRect(c->text).right();
        const double valueStart = v->at.x() + QFontMetricsF(v->font, &s).tightBoundingRect(v->text).left();
        const double gap = valueStart - captionEnd;
        QVERIFY2(gap > 0, qPrintable(QString("%1 %2: %3 units").arg(caption, value).arg(gap)));
      }
    }
  }

  // The auxiliary labels start 31 pixels left of the canvas's right edge: the widest of them
  // still ends inside the canvas, not cut off at its edge.
  void theWidestAuxiliaryLabelFitsTheCanvas() {
    const PlotStyle style = PlotStyle::screen(768, 626, false);
    const int edge = style.frame.x() + style.frame.width();
    double widest = 0;
    QString widestText;
    for (int speed : {100, 150, 750, 950, 1500, 9500, 25000}) {
      FlightRecord f;
      makeFlight(f, 2, 400, 1000);
      for (int i = 0; i < 400; ++i) f.Velocity[i] = float(i < 200 ? speed : -speed);
      PlotChoices c;
      c.aux = true;
      RecordingSurface s(style.frame.width(), style.frame.height(), 96);
      {
        QPainter g(&s);
        drawFlightPlot(g, f, c, style);
      }
      for (const auto& t : s.texts)
        if (t.colour == QColor(255, 0, 0) && t.at.x() == edge - 31) {
          const double end = t.at.x() + QFontMetricsF(t.font, &s).tightBoundingRect(t.text).right();
          if (end > widest) {
            widest = end;
            widestText = t.text;
          }
          QVERIFY2(end <= edge,
                   qPrintable(QString("%1 ends at %2, the canvas at %3").arg(t.text).arg(end).arg(edge)));
        }
    }
    QVERIFY(!widestText.isEmpty());
    qInfo("widest auxiliary label %s ends at x = %.1f of %d", qPrintable(widestText), widest, edge);
  }
};

// Fonts from the system's folders, without the system's configuration and its alias rules.
int main(int argc, char** argv) {
  QTemporaryDir dir;
  QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
  if (!conf.open(QIODevice::WriteOnly)) return 1;
  conf.write(
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
      "  <dir>/usr/share/fonts</dir>\n  <dir>/usr/local/share/fonts</dir>\n  <cachedir>" +
      dir.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir>\n</fontconfig>\n");
  conf.close();
  qputenv("FONTCONFIG_FILE", conf.fileName().toLocal8Bit());
  QApplication app(argc, argv);
  FontsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "fonts_test.moc"
