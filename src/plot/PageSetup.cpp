/*
 * Carries one printer's page layout between its saved text, the two dialogs and the drawing code.
 * PageSetupFlow creates the printer on first need, applies the saved text if there is any, turns
 * the page to landscape and runs the dialogs through PrintDialogs::current(). An accepted page
 * setup is turned back into text and the preferences are written at once, while changes made in
 * the print dialog stay on the printer only. After either dialog the earlier paper may be put back
 * where the queue's default has replaced it.
 */
#include "plot/PageSetup.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <algorithm>

#include "plot/PaperLists.h"
#include "plot/logic/PrintPaper.h"

namespace {

// An invalid paper becomes an invalid size, so the comparisons in PrintPaper are given no made-up
// measurements.
QSizeF points(const QPageSize& p) { return p.isValid() ? p.size(QPageSize::Point) : QSizeF(); }

// The paper a print queue takes when nothing else is asked; none when printing to a file.
QPageSize queueDefaultPaper(const QPrinter& printer) {
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) return QPageSize();
  return QPrinterInfo::printerInfo(printer.printerName()).defaultPageSize();
}

// Qt's dialogs on a CUPS queue hand back the queue's default paper unless the user picks one
// (PrintPaper says more): after each dialog the page setup's paper is put back where that
// happened. The page-setup dialog keeps the margins and orientation chosen in it; after the
// print dialog the page setup's whole layout is applied again.
class RealDialogs : public PrintDialogs {
 public:
  bool pageSetup(QPrinter& printer) override {
    // Read before the dialog runs, as accepting it writes the new layout into the same printer.
    const QPageSize before = printer.pageLayout().pageSize();
    QPageSetupDialog dialog(&printer, nullptr);
    // Must exist before exec() to select the paper and note the user's choice, and is declared
    // after the dialog so that it is destroyed first.
    const PaperLists papers(dialog, before);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (PrintPaper::restorePageSetup(points(before), points(printer.pageLayout().pageSize()),
                                     points(queueDefaultPaper(printer)), papers.picked()))
      printer.setPageSize(before);
    return true;
  }
  bool print(QPrinter& printer) override {
    const QPageLayout pageSetup = printer.pageLayout();
    QPrintDialog dialog(&printer, nullptr);
    const PaperLists papers(dialog, pageSetup.pageSize());
    if (dialog.exec() != QDialog::Accepted) return false;
    keepPageSetupPaper(printer, pageSetup, queueDefaultPaper(printer), papers.picked());
    return true;
  }
};

RealDialogs realDialogs;
PrintDialogs* currentDialogs = &realDialogs;

// Ten significant digits, so 841.8897637795 is written as 841.8897638. QString::number() ignores
// the locale and uses a point for decimals, which leaves the comma free to separate the margins.
QString number(double v) { return QString::number(v, 'g', 10); }

}  // namespace

PrintDialogs& PrintDialogs::current() { return *currentDialogs; }

PrintDialogs* PrintDialogs::setCurrent(PrintDialogs* dialogs) {
  PrintDialogs* old = currentDialogs;
  // Null selects the real dialogs, so current() can dereference the pointer unchecked. Installed
  // dialogs are not owned here and must outlive their use.
  currentDialogs = dialogs ? dialogs : &realDialogs;
  return old;
}

// "size=<id>;paper=<width>x<height>;orientation=<landscape|portrait>;margins=<l>,<t>,<r>,<b>", the
// paper and the margins in points; the paper size is kept for sizes without an id.
QString pageSetupText(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  const QSizeF paper = layout.pageSize().size(QPageSize::Point);
  const QMarginsF m = layout.margins(QPageLayout::Point);
  return QStringLiteral("size=%1;paper=%2x%3;orientation=%4;margins=%5,%6,%7,%8")
      .arg(int(layout.pageSize().id()))
      .arg(number(paper.width()), number(paper.height()))
      .arg(layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                          : QStringLiteral("portrait"))
      .arg(number(m.left()), number(m.top()), number(m.right()), number(m.bottom()));
}

// Reads all parts first and applies them afterwards, so their order in the text does not matter. A
// part that is missing or cannot be used leaves the printer's own setting in place.
void applyPageSetupText(QPrinter& printer, const QString& text) {
  int id = -1;
  QSizeF paper;
  int orientation = -1;
  bool haveMargins = false;
  QMarginsF margins;
  // Splits a value such as "595x842" into exactly `count` numbers, refusing any below 0 or above
  // 100000. On failure `out` may be partly filled, so callers read it only after true.
  auto numbers = [](const QString& value, QChar sep, int count, double* out) {
    const QStringList v = value.split(sep);
    if (v.size() != count) return false;
    for (int i = 0; i < count; ++i) {
      bool ok = false;
      out[i] = v[i].toDouble(&ok);
      if (!ok || out[i] < 0 || out[i] > 100000) return false;
    }
    return true;
  };
  for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const int eq = part.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    const QString key = part.left(eq).trimmed();
    const QString value = part.mid(eq + 1).trimmed();
    double v[4];
    if (key == QLatin1String("size")) {
      bool ok = false;
      const int i = value.toInt(&ok);
      // The range is checked before the number is cast to Qt's enum. An id outside it leaves `id`
      // at -1, and the size in points is used in its place.
      if (ok && i >= 0 && i <= int(QPageSize::LastPageSize)) id = i;
    } else if (key == QLatin1String("paper")) {
      if (numbers(value, QLatin1Char('x'), 2, v) && v[0] > 0 && v[1] > 0) paper = QSizeF(v[0], v[1]);
    } else if (key == QLatin1String("orientation")) {
      // Any value other than "portrait" counts as landscape.
      orientation = value == QLatin1String("portrait") ? QPageLayout::Portrait : QPageLayout::Landscape;
    } else if (key == QLatin1String("margins")) {
      haveMargins = numbers(value, QLatin1Char(','), 4, v);
      if (haveMargins) margins = QMarginsF(v[0], v[1], v[2], v[3]);
    }
  }
  // Paper first, so that the margins are checked against the paper they were chosen for.
  if (id >= 0 && id != int(QPageSize::Custom))
    printer.setPageSize(QPageSize(QPageSize::PageSizeId(id)));
  else if (paper.isValid())
    printer.setPageSize(QPageSize(paper, QPageSize::Point));
  if (orientation >= 0) printer.setPageOrientation(QPageLayout::Orientation(orientation));
  // Margins come last, because Qt checks them against the page as it then stands, with its paper
  // and orientation.
  if (haveMargins) printer.setPageMargins(margins, QPageLayout::Point);
}

PageMetrics pageMetricsOf(const QPrinter& printer) {
  const int res = printer.resolution();
  // The page less its margins, in dots at `res`: a page 11 inches wide with half-inch margins at
  // 300 dots per inch gives a width of 3000.
  const QRect area = printer.pageLayout().paintRectPixels(res);
  return PageMetrics::of(area.width(), area.height(), res);
}

bool keepPageSetupPaper(QPrinter& printer, const QPageLayout& pageSetup, const QPageSize& queueDefault,
                        bool chosenInDialog) {
  if (!PrintPaper::restorePageSetup(points(pageSetup.pageSize()), points(printer.pageLayout().pageSize()),
                                    points(queueDefault), chosenInDialog))
    return false;
  // Puts back margins and orientation along with the paper, since the whole layout is replaced;
  // when false is returned, the printer stays as the dialog left it.
  printer.setPageLayout(pageSetup);
  return true;
}

// The old name is saved in the initialiser list, before the body overwrites it. The printer is
// held by reference and must outlive this object.
PrintJobName::PrintJobName(QPrinter& printer, const QString& documentName)
    : printer_(printer), before_(printer.docName()) {
  printer_.setDocName(of(documentName));
}

PrintJobName::~PrintJobName() { printer_.setDocName(before_); }

QString PrintJobName::of(const QString& documentName) {
  return documentName.isEmpty() ? QStringLiteral("Untitled") : documentName;
}

// Both the printer pointer and the text belong to the caller and are changed in place, so they
// must outlive the flow.
PageSetupFlow::PageSetupFlow(std::unique_ptr<QPrinter>& settings, QString& setupString,
                             std::function<void()> writePrefs)
    : settings_(settings), setupString_(setupString), writePrefs_(std::move(writePrefs)) {}

QPrinter& PageSetupFlow::create() {
  settings_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *settings_;
}

// Lowers but never raises: 1200 becomes 300, while 150 stays 150.
void PageSetupFlow::limitResolution() {
  // The page is drawn at no more than 300 dots per inch.
  settings_->setResolution(std::min(settings_->resolution(), 300));
}

// Landscape is set again first, so a portrait choice made in the dialog is neither kept nor saved.
// The text is updated before the callback runs, so that the callback finds the new setup in it.
void PageSetupFlow::keepAccepted() {
  settings_->setPageOrientation(QPageLayout::Landscape);
  setupString_ = pageSetupText(*settings_);
  if (writePrefs_) writePrefs_();
}

void PageSetupFlow::pageSetup() {
  if (!settings_) create();
  QPrinter& p = *settings_;
  // The saved text is applied on every call, even to an existing printer, so the dialog starts
  // from the last accepted setup and not from what a print dialog changed since.
  if (!setupString_.isEmpty()) applyPageSetupText(p, setupString_);
  p.setPageOrientation(QPageLayout::Landscape);
  limitResolution();
  if (PrintDialogs::current().pageSetup(p)) keepAccepted();
}

// An existing printer goes straight to the print dialog. A new one takes the saved text when there
// is some, and the page-setup dialog is shown only when there is none. If that is cancelled the
// printer still exists, so the next call skips it.
QPrinter* PageSetupFlow::preparePrint() {
  if (!settings_) {
    QPrinter& p = create();
    if (setupString_.isEmpty()) {
      p.setPageOrientation(QPageLayout::Landscape);
      limitResolution();
      if (!PrintDialogs::current().pageSetup(p)) {
        p.setPageOrientation(QPageLayout::Landscape);
        return nullptr;  // nothing is printed; the new page setup stays for the next Print
      }
      keepAccepted();
    } else {
      applyPageSetupText(p, setupString_);
      p.setPageOrientation(QPageLayout::Landscape);
    }
    p.setPageOrientation(QPageLayout::Landscape);
  }
  if (!PrintDialogs::current().print(*settings_)) return nullptr;
  // The flow's caller still owns the printer; the pointer holds until the settings are replaced or
  // destroyed.
  return settings_.get();
}
