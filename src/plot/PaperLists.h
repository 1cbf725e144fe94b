#pragma once
// The paper lists of Qt's page-setup dialog and of its print dialog's Properties window, as the
// program's dialogs use them on a print queue. On CUPS (Qt 6.4) each list opens on the queue's
// default paper, whatever the printer holds: the paper of the page setup is selected in it
// instead as it comes up, and a paper the user picks from it is noted. Where a list is not
// found (another platform, another Qt) nothing is changed, and accepting its window counts as
// picking its paper.

#include <QObject>
#include <QPageSize>
#include <QPointer>
#include <vector>

class QComboBox;
class QDialog;

class PaperLists : public QObject {
 public:
  // Watches `dialog`'s own list (the page-setup dialog) and the lists of the windows it opens
  // later (the print dialog's Properties), showing `paper` in each.
  PaperLists(QDialog& dialog, const QPageSize& paper);

  // True when the user picked a paper from a list whose window was then accepted.
  bool picked() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watch(QDialog* window, bool ownList);

  struct Watched {
    QPointer<QDialog> window;
    bool picked;
  };
  QPageSize paper_;
  std::vector<Watched> windows_;
};
