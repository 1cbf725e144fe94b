/*
 * Builds a fixed-size window around a four-column table and serves its three buttons. The
 * constructor sets up the window, then the controls, then empties the model, in that order because
 * the last step needs the model the second one creates. This class only clears the model and sets
 * its temperature unit; rawData() hands it out for filling. The delegate paints columns 1 to 3
 * itself, while copying reads the cell text from the model and not from what is painted.
 */
#include "plot/Inspector.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <algorithm>

#include "app/logic/Alerts.h"
#include "app/render/Fonts.h"
#include "plot/render/RawDataTable.h"

namespace {

// Numbers stand on their decimal point (a whole number on its end), a column's offset in from
// the cell's right edge, so the points line up down the column.
class DecimalDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Pixels from the cell's right edge to the decimal point, negative because they go left. Zero
  // marks a column that paint() leaves to the standard delegate, as it does column 0.
  static int offset(int column) {
    switch (column) {
      case 1:
        return -10;
      case 2:
        return -16;
      case 3:
        return -20;
    }
    return 0;
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int off = offset(index.column());
    if (off == 0) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    // The text is taken out of the copied option before the style draws it; otherwise the number
    // would appear twice, once at the style's own place and once at the aligned one.
    const QString text = o.text;
    o.text.clear();
    const QWidget* w = o.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);  // background, selection, focus

    const int point = text.indexOf(QLatin1Char('.'));
    const QFontMetrics fm(o.font);
    // QRect::right() is the last pixel inside the cell, hence the + 1. With right() at 99 in
    // column 2 the point belongs at 100 - 16 = 84; if the "12" of "12.5" is 14 pixels wide,
    // drawing starts at 70. A number without a point is measured whole and so ends at 84.
    const int x = o.rect.right() + 1 + off - fm.horizontalAdvance(point < 0 ? text : text.left(point));
    const QVariant fg = index.data(Qt::ForegroundRole);
    // A colour given by the model wins even in a selected row; without one, the highlight colour
    // keeps selected text readable.
    QColor colour = o.palette.color(QPalette::Text);
    if (fg.isValid())
      colour = fg.value<QColor>();
    else if (o.state & QStyle::State_Selected)
      colour = o.palette.color(QPalette::HighlightedText);
    // The view paints its other cells with the same painter, so font and pen must be put back.
    p->save();
    p->setFont(o.font);
    p->setPen(colour);
    p->drawText(QRect(x, o.rect.top(), o.rect.right() - x + 1, o.rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text);
    p->restore();
  }
};

}  // namespace

Inspector::Inspector() {
  // The claim is given back in closeEvent() and again in the destructor, which also covers a
  // window deleted without being closed.
  claimInstance(this);
  setAttribute(Qt::WA_DeleteOnClose);
  Layout();
  CreateControls();
  Event_Open();
}

Inspector::~Inspector() { releaseInstance(this); }

void Inspector::Layout() {
  setWindowTitle(QStringLiteral("Raw Data"));
  // A document window without close box, minimise or zoom button, and not resizable.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setFixedSize(308, 481);
}

// Every control is a child of the window or of the table, so Qt deletes them with it. The
// positions are fixed and fit together: the Close button ends at 217 + 80 = 297, the table's right
// edge at 11 + 286 = 297.
void Inspector::CreateControls() {
  const QFont small = smallSystemFont();
  model_ = new RawDataModel(this);

  RawDataBox_ = new QTableView(this);
  RawDataBox_->setObjectName(QStringLiteral("RawDataBox"));
  RawDataBox_->setGeometry(11, 14, 286, 409);
  RawDataBox_->setFont(small);
  RawDataBox_->setModel(model_);
  // A view does not take ownership of its delegate; the table is passed as parent so that the
  // delegate is deleted with it.
  RawDataBox_->setItemDelegate(new DecimalDelegate(RawDataBox_));
  RawDataBox_->setSelectionBehavior(QAbstractItemView::SelectRows);
  RawDataBox_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RawDataBox_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RawDataBox_->setShowGrid(false);
  RawDataBox_->setSortingEnabled(false);
  RawDataBox_->setWordWrap(false);
  RawDataBox_->setDragEnabled(false);
  RawDataBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  RawDataBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  RawDataBox_->verticalHeader()->hide();
  // Equal columns the user cannot resize; a heading click does nothing, so row i stays sample i.
  RawDataBox_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  RawDataBox_->horizontalHeader()->setSectionsClickable(false);
  RawDataBox_->horizontalHeader()->setSectionsMovable(false);
  RawDataBox_->horizontalHeader()->setFont(small);
  // Every row has the same height, which keeps 23001 rows quick to lay out.
  RawDataBox_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  RawDataBox_->verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 4);

  auto button = [&](QPushButton*& b, const char* name, const char* caption, int left) {
    b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 441, 80, 22);
    b->setFont(small);
    b->setAutoDefault(false);
  };
  button(InspectorClose_, "InspectorClose", "Close", 217);
  button(CopyButton_, "CopyButton", "Copy", 114);
  button(SelectAllButton_, "SelectAllButton", "Select All", 11);
  // A plain QWidget does not act on a default button as a QDialog does, so keyPressEvent() turns
  // Return and Enter into a click on it.
  InspectorClose_->setDefault(true);
  connect(InspectorClose_, &QPushButton::clicked, this, &Inspector::InspectorClose_Action);
  connect(CopyButton_, &QPushButton::clicked, this, &Inspector::CopyButton_Action);
  connect(SelectAllButton_, &QPushButton::clicked, this, &Inspector::SelectAllButton_Action);

  setTabOrder(RawDataBox_, InspectorClose_);
  setTabOrder(InspectorClose_, CopyButton_);
  setTabOrder(CopyButton_, SelectAllButton_);
}

void Inspector::Event_Open() {
  // The headings and alignments come with the table's model and delegate; a new window starts
  // with an empty table.
  model_->clear();
}

// Hiding sends no close event, so WA_DeleteOnClose does not take effect and the window keeps its
// rows and selection for the next time it is shown.
void Inspector::InspectorClose_Action() { hide(); }

void Inspector::SelectAllButton_Action() {
  RawDataBox_->selectAll();
  // Takes the focus off the clicked button, so that the next key goes to the window's own
  // keyPressEvent().
  setFocus();
}

void Inspector::CopyButton_Action() {
  // The selection model promises no row order: clicking row 7 and then row 3 may list them that
  // way. Sorting puts the copied lines in sample order.
  QModelIndexList rows = RawDataBox_->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QString text;
  for (const QModelIndex& r : rows) {
    for (int c = 0; c < 4; ++c) {
      if (c) text += QLatin1Char('\t');
      text += model_->cell(r.row(), c);
    }
    // The last line ends in a newline too. A selected row therefore gives text even if its four
    // cells are empty, and empty text means that no row was selected; the clipboard is then left
    // as it was.
    text += QLatin1Char('\n');
  }
  if (text.isEmpty())
    MsgBox(QStringLiteral("No lines selected!"));
  else
    QGuiApplication::clipboard()->setText(text);
  setFocus();
}

void Inspector::UpdateTemps(bool fahrenheit) { model_->setFahrenheit(fahrenheit); }

void Inspector::closeEvent(QCloseEvent* event) {
  // Qt deletes the closed window only later, from the event loop. Releasing here ends its claim at
  // once and not when the destructor runs.
  releaseInstance(this);
  event->accept();
}

void Inspector::keyPressEvent(QKeyEvent* event) {
  // Return and Enter press the default button; Escape does nothing, as there is no cancel button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    InspectorClose_->click();
    return;
  }
  // Swallowed here, so that it is not passed on to the base class.
  if (event->key() == Qt::Key_Escape) return;
  QWidget::keyPressEvent(event);
}
