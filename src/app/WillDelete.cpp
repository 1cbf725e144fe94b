#include "app/WillDelete.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "app/FixedFrame.h"
#include "app/render/Fonts.h"

WillDelete::WillDelete(QWidget* parent) : QDialog(parent) {
  claimInstance(this);
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
  show();
}

WillDelete::~WillDelete() { releaseInstance(this); }

void WillDelete::Layout() {
  setWindowTitle(QStringLiteral("    Attention!"));
  // A modal dialog with a title bar and no close box, so the two buttons are the only ways
  // out. It cannot be moved: the window-manager hints that say so are set as it is shown.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(290, 105);
}

void WillDelete::CreateControls() { _CreateControls0(); }

void WillDelete::_CreateControls0() {
  const QFont sys = systemFont();
  CancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton_->setObjectName(QStringLiteral("CancelButton"));
  CancelButton_->setGeometry(118, 63, 70, 22);
  CancelButton_->setFont(sys);
  // Return always means Cancel, whichever button has the focus.
  CancelButton_->setAutoDefault(false);
  CancelButton_->setDefault(true);
  connect(CancelButton_, &QPushButton::clicked, this, &WillDelete::CancelButton_Action);

  OKButton_ = new QPushButton(QStringLiteral("OK"), this);
  OKButton_->setObjectName(QStringLiteral("OKButton"));
  OKButton_->setGeometry(200, 63, 70, 22);
  OKButton_->setFont(sys);
  OKButton_->setAutoDefault(false);
  connect(OKButton_, &QPushButton::clicked, this, &WillDelete::OKButton_Action);

  Label1_ = new QLabel(
      QStringLiteral("This action will delete any unsaved data or comments.  Continue anyway?"), this);
  Label1_->setObjectName(QStringLiteral("Label1"));
  Label1_->setGeometry(58, 18, 209, 37);
  Label1_->setFont(sys);
  Label1_->setWordWrap(true);
  Label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label1_->setTextInteractionFlags(Qt::NoTextInteraction);
  Label1_->setAutoFillBackground(true);
  QPalette pal = Label1_->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  Label1_->setPalette(pal);

  setTabOrder(CancelButton_, OKButton_);
  CancelButton_->setFocus();
}

void WillDelete::CancelButton_Action() { answer(false); }
void WillDelete::OKButton_Action() { answer(true); }

void WillDelete::answer(bool deleteOK) {
  answered_ = true;
  // The next caller asks anew, whatever becomes of this window.
  releaseInstance(this);
  done(deleteOK ? Accepted : Rejected);
}

void WillDelete::Event_Paint(QPainter& g) {
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  g.drawPixmap(20, 20, style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
}

void WillDelete::paintEvent(QPaintEvent*) {
  QPainter g(this);
  Event_Paint(g);
}

void WillDelete::showEvent(QShowEvent* event) {
  // The native window exists by now and is not yet mapped. Where the platform has no hint for
  // an unmovable window (Wayland, offscreen) it stays movable.
  FixedFrame::apply(this);
  QDialog::showEvent(event);
}

void WillDelete::keyPressEvent(QKeyEvent* event) {
  // Neither button is a cancel button, so Escape answers nothing.
  if (event->matches(QKeySequence::Cancel)) return event->accept();
  QDialog::keyPressEvent(event);
}

void WillDelete::closeEvent(QCloseEvent* event) {
  // Only the two buttons answer: a close from the window manager is not taken for either.
  if (!answered_) return event->ignore();
  event->accept();
}
