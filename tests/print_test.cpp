// Page setup and the print command: the order of the dialogs, what is kept and saved, the
// page metrics, and the printed file.
#include <QComboBox>
#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Window1.h"
#include "plot/PageSetup.h"
#include "plot/PaperLists.h"
#include "plot/logic/PrintPaper.h"
#include "plot/render/FlightPlot.h"
#include "support/AlertRecorder.h"
#include "support/FlightFixtures.h"
#include "support/ScriptedPrintDialogs.h"
#include "support/TestEnvironment.h"

namespace {

QString setupTextFor(QPageSize::PageSizeId id, QPageLayout::Orientation o, const QMarginsF& margins) {
  QPrinter p(QPrinter::HighResolution);
  p.setPageSize(QPageSize(id));
  p.setPageOrientation(o);
  p.setPageMargins(margins, QPageLayout::Point);
  return pageSetupText(p);
}

// What the flow under test does, in order: the dialogs shown and the preferences writes.
struct Flow {
  std::unique_ptr<QPrinter> settings;
  QString setupString;
  QStringList log;
  ScriptedPrintDialogs dialogs{&log};
  PageSetupFlow flow{settings, setupString, [this] { log << QStringLiteral("write prefs"); }};
};

}  // namespace

class PrintTest : public QObject {
  Q_OBJECT
  TestEnvironment env_;
  AlertRecorder alerts_;  // the main window's open event may show its first-run messages
  QTemporaryDir dir_;

 private slots:
  void firstPrintWithoutASavedSetupAsksForItFirst() {
    Flow f;
    f.dialogs.onPageSetup = [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::A5)); };
    QPrinter* printer = f.flow.preparePrint();
    QVERIFY(printer);
    // The accepted setup is saved before the print dialog shows.
    QCOMPARE(f.log, (QStringList{"page setup", "write prefs", "print"}));
    QCOMPARE(f.setupString, pageSetupText(*printer));
    QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
    QVERIFY(printer->resolution() <= 300);
    QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A5);
  }

  void aSavedSetupIsAppliedWithoutAsking() {
    Flow f;
    f.setupString = setupTextFor(QPageSize::A5, QPageLayout::Portrait, QMarginsF(30, 30, 30, 30));
    QPrinter* printer = f.flow.preparePrint();
    QVERIFY(printer);
    QCOMPARE(f.log, QStringList{"print"});
    QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A5);
    QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);  // always landscape
  }

  void pageSetupKeepsTheSetupForPrint() {
    Flow f;
    f.flow.pageSetup();
    QCOMPARE(f.log, (QStringList{"page setup", "write prefs"}));
    const QString saved = f.setupString;
    QVERIFY(!saved.isEmpty());
    QPrinter* made = f.settings.get();
    QVERIFY(f.flow.preparePrint());
    QCOMPARE(f.log.mid(2), QStringList{"print"});  // no second page-setup dialog
    QCOMPARE(f.settings.get(), made);              // one page-setup object for the run
    // Page Setup always asks, and starts from the saved setup.
    f.setupString = setupTextFor(QPageSize::A3, QPageLayout::Landscape, QMarginsF(20, 20, 20, 20));
    f.flow.pageSetup();
    QCOMPARE(f.settings->pageLayout().pageSize().id(), QPageSize::A3);
    QCOMPARE(f.log.mid(3), (QStringList{"page setup", "write prefs"}));
  }

  void aCancelledPageSetupSavesNothing() {
    Flow f;
    f.flow.pageSetup();
    const QString saved = f.setupString;
    f.log.clear();
    f.dialogs.pageSetupAnswers = {false};
    f.flow.pageSetup();
    QCOMPARE(f.log, QStringList{"page setup"});
    QCOMPARE(f.setupString, saved);
  }

  void cancellingTheFirstPageSetupPrintsNothingAndDoesNotAskAgain() {
    Flow f;
    f.dialogs.pageSetupAnswers = {false};
    QVERIFY(!f.flow.preparePrint());
    QCOMPARE(f.log, QStringList{"page setup"});
    QVERIFY(f.setupString.isEmpty());
    QVERIFY(f.settings);  // the new page setup stays for the run
    f.log.clear();
    QVERIFY(f.flow.preparePrint());
    QCOMPARE(f.log, QStringList{"print"});
  }

  void aPageSetupMadeElsewhereIsUsedUnchanged() {
    Flow f;
    // The settings sheet was printed first and made the page-setup object.
    f.settings = std::make_unique<QPrinter>();
    f.settings->setPageSize(QPageSize(QPageSize::A3));
    f.settings->setPageOrientation(QPageLayout::Portrait);
    f.setupString = setupTextFor(QPageSize::A5, QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    QPrinter* printer = f.flow.preparePrint();
    QCOMPARE(f.log, QStringList{"print"});
    QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A3);
    QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Portrait);
  }

  void aCancelledPrintDialogPrintsNothing() {
    Flow f;
    f.dialogs.printAnswers = {false};
    QVERIFY(!f.flow.preparePrint());
    QCOMPARE(f.log, (QStringList{"page setup", "write prefs", "print"}));
  }

  void setupTextRoundTrips_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QMarginsF>("margins");
    QTest::newRow("letter landscape")
        << int(QPageSize::Letter) << int(QPageLayout::Landscape) << QMarginsF(18, 18, 18, 18);
    QTest::newRow("A4 portrait") << int(QPageSize::A4) << int(QPageLayout::Portrait)
                                 << QMarginsF(10.5, 20, 30, 40);
    QTest::newRow("legal, no margins") << int(QPageSize::Legal) << int(QPageLayout::Landscape) << QMarginsF();
  }
  void setupTextRoundTrips() {
    QFETCH(int, size);
    QFETCH(int, orientation);
    QFETCH(QMarginsF, margins);
    const QString text =
        setupTextFor(QPageSize::PageSizeId(size), QPageLayout::Orientation(orientation), margins);
    QVERIFY(!text.contains(QLatin1Char('\n')));
    QPrinter back;
    applyPageSetupText(back, text);
    QCOMPARE(pageSetupText(back), text);
    QCOMPARE(int(back.pageLayout().pageSize().id()), size);
    QCOMPARE(int(back.pageLayout().orientation()), orientation);
    QCOMPARE(back.pageLayout().margins(QPageLayout::Point), margins);
  }

  void aCustomPaperRoundTrips() {
    QPrinter p;
    p.setPageSize(QPageSize(QSizeF(500, 700), QPageSize::Point, QString(), QPageSize::ExactMatch));
    const QString text = pageSetupText(p);
    QPrinter back;
    applyPageSetupText(back, text);
    QCOMPARE(pageSetupText(back), text);
    QCOMPARE(back.pageLayout().pageSize().size(QPageSize::Point), QSizeF(500, 700));
  }

  void damagedSetupTextLeavesAUsablePage() {
    for (const char* text : {"", "garbage", "size=99999;paper=-1x5;orientation=sideways;margins=1,2",
                             "size=;paper=1e300x1e300;margins=nan,nan,nan,nan", "margins=9000,9000,9000,9000",
                             ";;;=;==;size=2;size=abc"}) {
      QPrinter p;
      applyPageSetupText(p, QString::fromLatin1(text));
      QVERIFY2(p.pageLayout().isValid(), text);
      QVERIFY2(!p.pageLayout().paintRectPixels(p.resolution()).isEmpty(), text);
    }
  }

  void pageMetrics_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<double>("m");
    QTest::newRow("reference page at 72 dpi") << 720 << 540 << 72 << 1.0 << 1.0 << 1.0;
    QTest::newRow("reference page at 300 dpi") << 3000 << 2250 << 300 << 1.0 << 1.0 << 1.0;
    QTest::newRow("a wider page") << 756 << 540 << 72 << 1.05 << 1.0 << 1.0;
    QTest::newRow("letter landscape, 0.25 in margins, 300 dpi")
        << 3150 << 2400 << 300 << 1.05 << 2400 / 2250.0 << 1.05;
  }
  void pageMetrics() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, dpi);
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(double, m);
    const PageMetrics p = PageMetrics::of(width, height, dpi);
    QCOMPARE(p.k, dpi / 72.0);
    QVERIFY(qFuzzyCompare(p.sx, sx));
    QVERIFY(qFuzzyCompare(p.sy, sy));
    QVERIFY(qFuzzyCompare(p.m, m));
  }

  void thePlotPenFollowsTheResolution_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pen");
    QTest::newRow("72") << 72 << 1;
    QTest::newRow("150") << 150 << 2;
    QTest::newRow("300") << 300 << 3;
    // Beyond 300 dpi the pen keeps growing, so lines keep their width on paper.
    QTest::newRow("600") << 600 << 5;
    QTest::newRow("1200") << 1200 << 11;
  }
  void thePlotPenFollowsTheResolution() {
    QFETCH(int, dpi);
    QFETCH(int, pen);
    QCOMPARE(paperPenWidth(dpi / 72.0), pen);
  }

  // After the print dialog on a print queue: the page setup's paper is put back when the dialog
  // left the queue's default paper in its place and the user picked none. Papers in points.
  void paperAfterThePrintDialog_data() {
    QTest::addColumn<QSizeF>("pageSetup");
    QTest::addColumn<QSizeF>("afterDialog");
    QTest::addColumn<QSizeF>("queueDefault");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<bool>("putBack");
    const QSizeF letter(612, 792), a4(595, 842), a5(420, 595), none;
    QTest::newRow("Letter, reset to the queue's A4") << letter << a4 << a4 << false << true;
    QTest::newRow("Letter landscape, reset to A4 landscape")
        << QSizeF(792, 612) << QSizeF(842, 595) << a4 << false << true;
    QTest::newRow("Letter, the queue's A4 as the queue rounds it")
        << letter << QSizeF(595.28, 841.89) << QSizeF(595.276, 841.89) << false << true;
    QTest::newRow("Letter, A4 picked in Properties") << letter << a4 << a4 << true << false;
    QTest::newRow("Letter, kept by the dialog") << letter << letter << a4 << false << false;
    QTest::newRow("Letter, A5 picked") << letter << a5 << a4 << true << false;
    QTest::newRow("Letter, A5 from elsewhere") << letter << a5 << a4 << false << false;
    QTest::newRow("A4 set up, A4 queue") << a4 << a4 << a4 << false << false;
    QTest::newRow("A4, reset to a Letter queue's default") << a4 << letter << letter << false << true;
    QTest::newRow("Letter, to a file: no queue") << letter << a4 << none << false << false;
    QTest::newRow("no paper set up") << none << a4 << a4 << false << false;
  }
  void paperAfterThePrintDialog() {
    QFETCH(QSizeF, pageSetup);
    QFETCH(QSizeF, afterDialog);
    QFETCH(QSizeF, queueDefault);
    QFETCH(bool, picked);
    QFETCH(bool, putBack);
    QCOMPARE(PrintPaper::restorePageSetup(pageSetup, afterDialog, queueDefault, picked), putBack);
  }

  // Put back, the page setup's whole layout returns: paper, orientation and margins.
  void thePageSetupsLayoutIsPutBack() {
    QPrinter pageSetup(QPrinter::HighResolution);
    pageSetup.setOutputFormat(QPrinter::PdfFormat);
    pageSetup.setPageSize(QPageSize(QPageSize::Letter));
    pageSetup.setPageOrientation(QPageLayout::Landscape);
    pageSetup.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
    const QPageLayout before = pageSetup.pageLayout();
    for (bool picked : {false, true}) {
      QPrinter printer(QPrinter::HighResolution);  // as the dialog left it
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setPageSize(QPageSize(QPageSize::A4));
      printer.setPageOrientation(QPageLayout::Portrait);
      printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
      QCOMPARE(keepPageSetupPaper(printer, before, QPageSize(QPageSize::A4), picked), !picked);
      const QPageLayout after = printer.pageLayout();
      QCOMPARE(after.pageSize().id(), picked ? QPageSize::A4 : QPageSize::Letter);
      QCOMPARE(after.orientation(), picked ? QPageLayout::Portrait : QPageLayout::Landscape);
      QCOMPARE(after.margins(QPageLayout::Point).left(), picked ? 0.0 : 10.0);
    }
  }

  // The paper list of the page-setup dialog opens on the page setup's paper; a paper counts as
  // picked only when the user chose one from the list and the dialog was accepted.
  void thePaperListShowsThePageSetupsPaper() {
    for (int step = 0; step < 3; ++step) {  // accepted unchanged, picked and accepted, picked and cancelled
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setPageSize(QPageSize(QPageSize::A4));
      QPageSetupDialog dialog(&printer, nullptr);
      const PaperLists lists(dialog, QPageSize(QPageSize::Letter));
      auto* papers = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
      QVERIFY(papers);
      QCOMPARE(papers->currentData().value<QPageSize>().id(), QPageSize::Letter);
      if (step > 0) emit papers->activated(papers->currentIndex());
      step == 2 ? dialog.reject() : dialog.accept();
      QCOMPARE(lists.picked(), step == 1);
    }
  }

  void printWritesTheReportOnOneLandscapePage() {
    Window1* w = Window1::instance();
    alerts_.texts.clear();
    makeFlight(*w, 3, 2000, 1500);
    w->Document.becomeUntitled();
    w->CommentArea()->setPlainText(QStringLiteral("Windy."));
    QStringList log;
    ScriptedPrintDialogs dialogs(&log);
    dialogs.pdfPath = dir_.filePath(QStringLiteral("report.pdf"));
    QVERIFY(w->_FilePrint_Action());
    QCOMPARE(log, (QStringList{"page setup", "print"}));
    QVERIFY(!w->Prefs.PageSetupString.isEmpty());
    QFile pdf(dialogs.pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(bytes.contains("/Count 1"));  // exactly one page
    QCOMPARE(w->NumSamps, 2000);          // printing changes nothing in the flight
    QVERIFY(alerts_.texts.isEmpty());  // printing shows no message

    // A second print goes straight to the print dialog; the paper chosen there is the one drawn on.
    log.clear();
    dialogs.pdfPath = dir_.filePath(QStringLiteral("a5.pdf"));
    dialogs.onPrint = [](QPrinter& p) { p.setPageSize(QPageSize(QPageSize::A5)); };
    QVERIFY(w->_FilePrint_Action());
    QCOMPARE(log, QStringList{"print"});
    QFile a5(dialogs.pdfPath);
    QVERIFY(a5.open(QIODevice::ReadOnly));
    QVERIFY(a5.readAll().contains("/MediaBox [0 0 595.000000 420.000000]"));  // A5 landscape, in points

    // Cancelled at the print dialog: nothing is written.
    dialogs.printAnswers = {false};
    dialogs.pdfPath = dir_.filePath(QStringLiteral("none.pdf"));
    QVERIFY(w->_FilePrint_Action());
    QVERIFY(!QFile::exists(dialogs.pdfPath));
    QVERIFY(w->_FilePageSetup_Action());
    w->Document.reset();
    w->close();
  }

  // The page is measured after the print dialog: drawn on A5 chosen there, the plot's frame
  // ends 20 points from the A5 page's right edge. Needs pdftoppm to look at the page.
  void thePageIsMeasuredAfterThePrintDialog() {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm is not installed");
    Window1* w = Window1::instance();
    makeFlight(*w, 2, 400, 1000);
    ScriptedPrintDialogs dialogs;
    dialogs.pdfPath = dir_.filePath(QStringLiteral("measured.pdf"));
    dialogs.onPrint = [](QPrinter& p) {
      p.setPageSize(QPageSize(QPageSize::A5));
      p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    };
    w->_FilePrint_Action();
    const QString png = dir_.filePath(QStringLiteral("measured"));
    QCOMPARE(QProcess::execute(pdftoppm, {"-r", "72", "-png", "-singlefile", dialogs.pdfPath, png}), 0);
    const QImage page(png + QStringLiteral(".png"));
    QCOMPARE(page.size(), QSize(595, 420));
    // The frame is filled with 245 grey up to 20 points in from the right edge: k sx = 595 / 720.
    const int frameRight = int(20 * 595 / 720.0) + int(595 - 40 * 595 / 720.0) - 1;
    const int y = 30;
    QCOMPARE(QColor(page.pixel(frameRight - 3, y)), QColor(245, 245, 245));
    QCOMPARE(QColor(page.pixel(frameRight + 3, y)), QColor(230, 230, 230));
    w->Document.reset();
    w->close();
  }

  // A print job is named after the document: the file's name, or "Untitled". The printer takes
  // its earlier name back afterwards. Needs pdfinfo to read the name from the printed file.
  void theJobIsNamedAfterTheDocument_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("job");
    QTest::newRow("a flight file") << "Launch 3 at Bong.zv2"
                                   << "Launch 3 at Bong.zv2";
    QTest::newRow("a downloaded flight") << "Untitled"
                                         << "Untitled";
    QTest::newRow("no name") << ""
                             << "Untitled";
  }
  void theJobIsNamedAfterTheDocument() {
    QFETCH(QString, document);
    QFETCH(QString, job);
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty()) QSKIP("pdfinfo is not installed");
    Window1* w = Window1::instance();
    makeFlight(*w, 2, 400, 1000);
    // The document as the program reaches it: a file opened, a download, or a fresh start.
    if (document == QLatin1String("Untitled")) {
      w->Document.becomeUntitled();
    } else if (document.isEmpty()) {
      w->Document.reset();
    } else {
      w->Document.reading(dir_.filePath(document));
      w->Document.read();
    }
    ScriptedPrintDialogs dialogs;
    dialogs.pdfPath = dir_.filePath(QStringLiteral("named.pdf"));
    QVERIFY(w->_FilePrint_Action());
    QProcess info;
    info.start(pdfinfo, {dialogs.pdfPath});
    QVERIFY(info.waitForFinished());
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Title:\\s+") + QRegularExpression::escape(job) +
                                              QStringLiteral("\\n"))),
             qPrintable(text));
    QVERIFY(w->PageSettings->docName().isEmpty());
    w->Document.reset();
    w->close();
  }
};

QTEST_MAIN(PrintTest)
#include "print_test.moc"
