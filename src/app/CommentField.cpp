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
  CommentLayout(QTextDocument* document, QPlainTextEdit* field)
      : QPlainTextDocumentLayout(document), field_(field) {}

 protected:
  void documentChanged(int from, int removed, int added) override {
    if (!switching_) {
      const int length = document()->characterCount() - 1;  // without the end of the last line
      QTextOption::WrapMode wanted = field_->wordWrapMode();
      if (length > CommentField::kWrapAnywhereAbove) wanted = QTextOption::WrapAnywhere;
      if (length < CommentField::kWrapAtWordsBelow) wanted = QTextOption::WrapAtWordBoundaryOrAnywhere;
      if (wanted != field_->wordWrapMode()) {
        // The field sets the document's text option, which lays out the whole document again
        // (this change included) by way of this function.
        switching_ = true;
        field_->setWordWrapMode(wanted);
        switching_ = false;
        return;
      }
    }
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
  }

 private:
  QPlainTextEdit* field_;
  bool switching_ = false;
};

}  // namespace

CommentField::CommentField(QWidget* parent) : QPlainTextEdit(parent) {
  auto* doc = new QTextDocument(this);
  doc->setDocumentLayout(new CommentLayout(doc, this));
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
