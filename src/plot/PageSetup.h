#pragma once
// The page setup shared by the flight report and the settings sheet, its saved text form, and
// the two printing dialogs, which tests replace to accept, cancel or print to a PDF file.

#include <QString>
#include <functional>
#include <memory>

#include "plot/logic/PageMetrics.h"

class QPageLayout;
class QPageSize;
class QPrinter;

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // The page-setup dialog, without a parent window; true when accepted.
  virtual bool pageSetup(QPrinter& printer) = 0;
  // The print dialog, without a parent window; true when the user chose to print.
  virtual bool print(QPrinter& printer) = 0;

  static PrintDialogs& current();
  // Installs other dialogs (nullptr restores the real ones); returns the ones installed before.
  static PrintDialogs* setCurrent(PrintDialogs* dialogs);
};

// The page setup as text for the preferences file: paper, orientation and margins. Reading back
// what was written gives the same setup and the same text; parts it cannot use are passed over.
QString pageSetupText(const QPrinter& printer);
void applyPageSetupText(QPrinter& printer, const QString& text);

// The printable area of the printer's page, in the units a painter on it uses, and its resolution.
PageMetrics pageMetricsOf(const QPrinter& printer);

// After the print dialog: puts the page setup's layout back on the printer when the dialog left
// it the queue's default paper instead and the user chose no paper in it (PrintPaper says why).
// `queueDefault` is that paper, invalid where there is no queue (printing to a file). True when
// the layout was put back.
bool keepPageSetupPaper(QPrinter& printer, const QPageLayout& pageSetup, const QPageSize& queueDefault,
                        bool chosenInDialog);

// A print job is named after its document in the queue: the flight file's name, or "Untitled".
// The name is the printer's while the page is drawn and the job handed over; the printer takes
// its earlier name back afterwards, so the print dialog proposes the file name it always did.
class PrintJobName {
 public:
  PrintJobName(QPrinter& printer, const QString& documentName);
  ~PrintJobName();
  PrintJobName(const PrintJobName&) = delete;
  PrintJobName& operator=(const PrintJobName&) = delete;

  static QString of(const QString& documentName);

 private:
  QPrinter& printer_;
  QString before_;
};

// File > Page Setup and the page-setup half of File > Print, over the main window's page setup
// object and its saved form. writePrefs saves the preferences file.
class PageSetupFlow {
 public:
  PageSetupFlow(std::unique_ptr<QPrinter>& settings, QString& setupString, std::function<void()> writePrefs);

  // Shows the page-setup dialog; an accepted setup is kept and saved.
  void pageSetup();
  // Readies the page setup for printing, asking for it on first use when none was saved, then
  // shows the print dialog. Returns the printer to draw the page on, or nullptr when either
  // dialog was cancelled.
  QPrinter* preparePrint();

 private:
  QPrinter& create();
  void limitResolution();
  void keepAccepted();

  std::unique_ptr<QPrinter>& settings_;
  QString& setupString_;
  std::function<void()> writePrefs_;
};
