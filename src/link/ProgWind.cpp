#include "link/ProgWind.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>

ProgWind::ProgWind(QWidget* parent) : QDialog(parent) {
  claimInstance(this);
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
  Event_Open();
}

ProgWind::~ProgWind() { releaseInstance(this); }

void ProgWind::Layout() {
  setWindowTitle(QStringLiteral("Acquiring..."));
  // Movable and modal, with no close, minimize or maximize button, and not resizable.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  setFixedSize(214, 70);
}

void ProgWind::CreateControls() { _CreateControls0(); }

void ProgWind::_CreateControls0() {
  ProgBar_ = new QProgressBar(this);
  ProgBar_->setObjectName(QStringLiteral("ProgBar"));
  ProgBar_->setGeometry(20, 25, 167, 20);
  ProgBar_->setRange(0, 100);
  ProgBar_->setValue(0);
  ProgBar_->setTextVisible(false);
}

void ProgWind::Event_Open() { show(); }

void ProgWind::closeEvent(QCloseEvent* event) {
  // No close button: the window goes when the download's caller closes it.
  if (event->spontaneous()) return event->ignore();
  releaseInstance(this);
  event->accept();
}

void ProgWind::keyPressEvent(QKeyEvent* event) {
  // Nothing the user types ends the window; the download's caller closes it.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}
