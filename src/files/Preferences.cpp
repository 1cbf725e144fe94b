/*
 * Edits a private copy of four two-way display choices through pairs of radio buttons and passes
 * that copy to a callback when OK is clicked. The constructor builds the controls, then Event_Open
 * checks the button of each pair that matches the copy. From then on a button that becomes checked
 * writes its value into the copy, so the copy follows the screen and OK has nothing to collect.
 * Closing is refused until OK has set closing_.
 */
#include "files/Preferences.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "app/render/Fonts.h"

namespace {

// Selects one of a pair; selecting runs the button's action, as a user's click would.
void select(QRadioButton* on, QRadioButton* off) {
  // Checking one button of an exclusive pair unchecks the other, and Qt ignores an attempt to
  // uncheck the checked one, so the new choice has to be checked first.
  on->setChecked(true);
  off->setChecked(false);
}

}  // namespace

Preferences::Preferences(const PrefsFile::Values& current,
                         std::function<void(const PrefsFile::Values&)> accepted)
    : edited_(current), accepted_(std::move(accepted)) {
  claimInstance(this);
  // Closing deletes the window, so it must be created with new, and a pointer kept to it dangles
  // unless it is guarded.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("Preferences"));
  setWindowTitle(QStringLiteral("Preferences"));
  // An ordinary window without close box, minimize or maximize buttons.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(false);
  setFixedSize(456, 269);

  TempDispGroup_ = group("TempDispGroup", QStringLiteral("Temperature Display"), {37, 37, 148, 67});
  FarenheitButton_ = radio(TempDispGroup_, "FarenheitButton", QStringLiteral("Farenheit"), {44, 53},
                           &Preferences::FarenheitButton_Action);
  CelsiusButton_ = radio(TempDispGroup_, "CelsiusButton", QStringLiteral("Celsius"), {44, 75},
                         &Preferences::CelsiusButton_Action);
  PrintColorGroup_ = group("PrintColorGroup", QStringLiteral("Print In"), {37, 131, 148, 67});
  ColorButton_ = radio(PrintColorGroup_, "ColorButton", QStringLiteral("Color"), {44, 147},
                       &Preferences::ColorButton_Action);
  // The doubled ampersand shows one: the button reads B&W.
  BWButton_ =
      radio(PrintColorGroup_, "BWButton", QStringLiteral("B&&W"), {44, 169}, &Preferences::BWButton_Action);
  BWButton_->setFont(systemFont());
  MarkersGroup_ = group("MarkersGroup", QStringLiteral("Deployment Markers"), {269, 37, 148, 67});
  MarkerShowButton_ = radio(MarkersGroup_, "MarkerShowButton", QStringLiteral("Show"), {276, 53},
                            &Preferences::MarkerShowButton_Action);
  MarkerHideButton_ = radio(MarkersGroup_, "MarkerHideButton", QStringLiteral("Hide"), {276, 75},
                            &Preferences::MarkerHideButton_Action);
  MarkersGroup1_ = group("MarkersGroup1", QStringLiteral("Plot Negative Alts?"), {269, 131, 148, 67});
  NegsYesButton_ = radio(MarkersGroup1_, "NegsYesButton", QStringLiteral("Yes"), {276, 147},
                         &Preferences::NegsYesButton_Action);
  NegsNoButton_ = radio(MarkersGroup1_, "NegsNoButton", QStringLiteral("No"), {276, 169},
                        &Preferences::NegsNoButton_Action);

  CloseButton_ = new QPushButton(QStringLiteral("OK"), this);
  CloseButton_->setObjectName(QStringLiteral("CloseButton"));
  CloseButton_->setFont(smallSystemFont());
  CloseButton_->setGeometry(347, 218, 70, 22);
  CloseButton_->setDefault(true);
  connect(CloseButton_, &QPushButton::clicked, this, &Preferences::CloseButton_Action);

  // Runs last because it uses all eight radio buttons and relies on their actions being connected.
  Event_Open();
}

Preferences::~Preferences() { releaseInstance(this); }

QGroupBox* Preferences::group(const char* name, const QString& caption, const QRect& r) {
  auto* g = new QGroupBox(caption, this);
  g->setObjectName(QString::fromLatin1(name));
  g->setFont(smallSystemFont());
  g->setGeometry(r);
  return g;
}

// Radio buttons are placed in window coordinates inside their group box; the two of a box
// exclude each other.
QRadioButton* Preferences::radio(QGroupBox* g, const char* name, const QString& caption, const QPoint& at,
                                 void (Preferences::*action)()) {
  auto* b = new QRadioButton(caption, g);
  b->setObjectName(QString::fromLatin1(name));
  b->setFont(smallSystemFont());
  // A child's geometry is relative to its parent, so the box's position is subtracted and the box
  // must be placed first: (44, 53) in a box at (37, 37) becomes (7, 16).
  b->setGeometry(QRect(at - g->pos(), QSize(100, 20)));
  // A change of choice emits toggled twice, once for the button going off and once for the one
  // going on; only the latter may write its value.
  connect(b, &QRadioButton::toggled, this, [this, action](bool on) {
    if (on) (this->*action)();
  });
  return b;
}

void Preferences::Event_Open() {
  // The buttons' actions set the choices to what they already are.
  const PrefsFile::Values w = edited_;
  if (w.Farenheit)
    select(FarenheitButton_, CelsiusButton_);
  else
    select(CelsiusButton_, FarenheitButton_);
  if (w.ShowMarkers)
    select(MarkerShowButton_, MarkerHideButton_);
  else
    select(MarkerHideButton_, MarkerShowButton_);
  if (w.PrintInColor)
    select(ColorButton_, BWButton_);
  else
    select(BWButton_, ColorButton_);
  if (w.PlotNegAlts)
    select(NegsYesButton_, NegsNoButton_);
  else
    select(NegsNoButton_, NegsYesButton_);
}

void Preferences::CloseButton_Action() {
  // The callback may destroy this window; the guarded pointer then turns null and no member is
  // touched afterwards.
  QPointer<Preferences> self(this);
  if (accepted_) accepted_(edited_);
  if (!self) return;
  // Must be set before close(), since closeEvent ignores the request while it is false.
  closing_ = true;
  close();
}

void Preferences::closeEvent(QCloseEvent* event) {
  if (!closing_) {
    event->ignore();
    return;
  }
  // Deletion on close waits for the event loop, so the instance is released here already; the
  // destructor's call covers a window destroyed without being closed.
  releaseInstance(this);
  event->accept();
}

// QDialog's own version would hide the dialog on Escape without asking closeEvent.
void Preferences::reject() {}
