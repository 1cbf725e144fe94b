#pragma once
// The main window's comment field: a plain-text area built for text of any length. A plain-text
// edit lays out only the lines on screen, so a long comment opens at once, where a rich-text
// edit lays out the whole text first. Two things are added to it:
// - TextChange fires only when the text really changed, by typing, pasting or code setting a
//   different text. Setting the text it already holds (a download clearing an empty comment)
//   changes nothing that could be lost.
// - A long text wraps anywhere instead of at word boundaries (see CommentField.cpp).

#include <QPlainTextEdit>
#include <QString>

class CommentField : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit CommentField(QWidget* parent = nullptr);

  // Above this many characters the field wraps anywhere; below the second figure it wraps at
  // words again, so that typing about the limit does not switch back and forth. Far above
  // what a person writes in a comment.
  static constexpr int kWrapAnywhereAbove = 16384;
  static constexpr int kWrapAtWordsBelow = 12288;

 signals:
  void TextChange();

 private:
  void textChangedByAnyone();
  QString last_;  // the text at the last TextChange
};
