#include "plot/PaperLists.h"

#include <QChildEvent>
#include <QComboBox>
#include <QDialog>
#include <QVariant>

#include "plot/logic/PrintPaper.h"

PaperLists::PaperLists(QDialog& dialog, const QPageSize& paper) : paper_(paper) {
  watch(&dialog, true);
  dialog.installEventFilter(this);
}

bool PaperLists::picked() const {
  for (const Watched& w : windows_)
    if (w.window && w.window->result() == QDialog::Accepted && w.picked) return true;
  return false;
}

bool PaperLists::eventFilter(QObject* watched, QEvent* event) {
  // A window the dialog opens is polished as it is first shown.
  if (event->type() == QEvent::ChildPolished)
    if (auto* window = qobject_cast<QDialog*>(static_cast<QChildEvent*>(event)->child()))
      if (window->inherits("QPrintPropertiesDialog")) watch(window, false);
  return QObject::eventFilter(watched, event);
}

void PaperLists::watch(QDialog* window, bool ownList) {
  for (const Watched& w : windows_)
    if (w.window == window) return;
  auto* papers = window->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
  if (!papers) {
    // The page-setup dialog without a list has no paper to pick; a Properties window without
    // one is taken at its word.
    if (!ownList) windows_.push_back({window, true});
    return;
  }
  if (paper_.isValid()) {
    // The list's entry of the same name first (a queue may list one size under several
    // names), then any of its entries of that size.
    const QSizeF want = paper_.size(QPageSize::Point);
    auto find = [&](auto matches) {
      for (int i = 0; i < papers->count(); ++i) {
        const QPageSize p = papers->itemData(i).value<QPageSize>();
        if (p.isValid() && matches(p)) return i;
      }
      return -1;
    };
    int at = find([&](const QPageSize& p) { return p.key() == paper_.key(); });
    if (at < 0)
      at = find([&](const QPageSize& p) { return PrintPaper::samePaper(p.size(QPageSize::Point), want); });
    if (at >= 0 && at != papers->currentIndex()) papers->setCurrentIndex(at);
  }
  const size_t index = windows_.size();
  windows_.push_back({window, false});
  // Only the user's own choice: a list changed by code does not say "activated".
  connect(papers, &QComboBox::activated, this, [this, index] { windows_[index].picked = true; });
}
