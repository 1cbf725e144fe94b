#pragma once
// Stands in for the page-setup and print dialogs: logs each one shown, answers as scripted
// (accept when nothing is scripted) and prints to a PDF file.

#include <QPrinter>
#include <QStringList>
#include <deque>
#include <functional>

#include "plot/PageSetup.h"

class ScriptedPrintDialogs : public PrintDialogs {
 public:
  explicit ScriptedPrintDialogs(QStringList* log = nullptr)
      : log_(log), previous_(PrintDialogs::setCurrent(this)) {}
  ~ScriptedPrintDialogs() override { PrintDialogs::setCurrent(previous_); }

  bool pageSetup(QPrinter& printer) override {
    if (log_) log_->append(QStringLiteral("page setup"));
    if (!next(pageSetupAnswers)) return false;  // a cancelled dialog changes nothing
    if (onPageSetup) onPageSetup(printer);
    return true;
  }
  bool print(QPrinter& printer) override {
    if (log_) log_->append(QStringLiteral("print"));
    if (!next(printAnswers)) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    if (onPrint) onPrint(printer);
    return true;
  }

  std::deque<bool> pageSetupAnswers, printAnswers;
  QString pdfPath;
  std::function<void(QPrinter&)> onPageSetup;  // what the user changes in an accepted dialog
  std::function<void(QPrinter&)> onPrint;

 private:
  static bool next(std::deque<bool>& answers) {
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  QStringList* log_;
  PrintDialogs* previous_;
};
