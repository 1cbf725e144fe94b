#include "app/HelpWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include "app/render/Fonts.h"

HelpWindow::HelpWindow() {
  claimInstance(this);
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
}

HelpWindow::~HelpWindow() { releaseInstance(this); }

void HelpWindow::showHelp(const QString& title, const QString& text) {
  HelpWindow* h = instance();
  h->setWindowTitle(title);
  h->HelpText()->setPlainText(text);
  h->show();
}

void HelpWindow::Layout() {
  setWindowTitle(QStringLiteral("Help"));
  // A movable modal window without a close box: Close is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);
  setMinimumSize(64, 64);
  setMaximumSize(32000, 32000);
  resize(560, 287);
}

void HelpWindow::CreateControls() { _CreateControls0(); }

void HelpWindow::_CreateControls0() {
  const QFont sys = systemFont();
  DoneButton_ = new QPushButton(QStringLiteral("Close"), this);
  DoneButton_->setObjectName(QStringLiteral("DoneButton"));
  DoneButton_->setFont(sys);
  DoneButton_->setDefault(true);
  connect(DoneButton_, &QPushButton::clicked, this, &HelpWindow::DoneButton_Action);

  HelpText_ = new QTextEdit(this);
  HelpText_->setObjectName(QStringLiteral("HelpText"));
  HelpText_->setFont(sys);
  HelpText_->setReadOnly(true);
  HelpText_->setAcceptRichText(false);
  HelpText_->setLineWrapMode(QTextEdit::WidgetWidth);
  HelpText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  HelpText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette pal = HelpText_->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  HelpText_->setPalette(pal);
  HelpText_->viewport()->installEventFilter(this);

  setTabOrder(DoneButton_, HelpText_);
  DoneButton_->setFocus();
  placeControls();
}

void HelpWindow::placeControls() {
  // The text keeps its margins on every side; Close keeps to the bottom-right corner.
  HelpText_->setGeometry(20, 14, width() - 40, height() - 88);
  DoneButton_->setGeometry(width() - 100, height() - 42, 80, 22);
}

void HelpWindow::resizeEvent(QResizeEvent*) { placeControls(); }

void HelpWindow::DoneButton_Action() { close(); }

bool HelpWindow::HelpText_MouseWheel(QTextEdit* area, int, int, int, int deltaY) {
  QScrollBar* bar = area->verticalScrollBar();
  bar->setValue(bar->value() + deltaY * bar->singleStep());  // the bar keeps it within the text
  return false;
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == HelpText_->viewport() && event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // One notch (120) is the desktop's number of lines; a touchpad's small steps add up.
    wheelRemainder_ += wheel->angleDelta().y() * QApplication::wheelScrollLines();
    const int lines = wheelRemainder_ / 120;
    wheelRemainder_ -= lines * 120;
    const QPoint at = wheel->position().toPoint();
    HelpText_MouseWheel(HelpText_, at.x(), at.y(), wheel->angleDelta().x() / 120, -lines);
    // The handler has scrolled; letting the text area scroll as well would move it twice.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  // Close is not a cancel button: Escape leaves the window open.
  if (event->matches(QKeySequence::Cancel)) return event->accept();
  QDialog::keyPressEvent(event);
}

void HelpWindow::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (event->isAccepted()) releaseInstance(this);
}
