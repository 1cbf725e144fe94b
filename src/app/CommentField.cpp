#include "app/CommentField.h"

#include <QPlainTextDocumentLayout>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Breaking lines at word boundaries, with a fall-back to anywhere for a word wider than the
// field, costs the square of a word's length: a 256 KB text without blanks takes seconds to
// lay out, again at every keystroke. Wrapping anywhere is linear. The layout picks the mode
// from the document's length before it lays out a change, whoever made it (typing, a paste,
// setting the text), so the slow layout is never started.
class CommentLayout : public QPlainTextDocumentLayout {
 public:
  explicit CommentLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

 protected:
  void documentChanged(int from, int removed, int added) override {
    if (!switching_) {
      QTextOption option = document()->defaultTextOption();
      const int length = document()->characterCount();
      QTextOption::WrapMode wanted = option.wrapMode();
      if (length > CommentField::kWrapAnywhereAbove) wanted = QTextOption::WrapAnywhere;
      if (length < CommentField::kWrapAtWordsBelow) wanted = QTextOption::WrapAtWordBoundaryOrAnywhere;
      if (wanted != option.wrapMode()) {
        // Setting the option lays out the whole document again, this change included.
        option.setWrapMode(wanted);
        switching_ = true;
        document()->setDefaultTextOption(option);
        switching_ = false;
        return;
      }
    }
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
  }

 private:
  bool switching_ = false;
};

}  // namespace

CommentField::CommentField(QWidget* parent) : QPlainTextEdit(parent) {
  auto* doc = new QTextDocument(this);
  doc->setDocumentLayout(new CommentLayout(doc));
  setDocument(doc);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  connect(this, &QPlainTextEdit::textChanged, this, &CommentField::textChangedByAnyone);
}

void CommentField::textChangedByAnyone() {
  QString now = toPlainText();
  if (now == last_) return;
  last_ = std::move(now);
  emit TextChange();
}
