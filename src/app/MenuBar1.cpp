/*
 * Builds the menu bar and finds its menus and items again by object name. The constructor
 * registers the bar in current_, then runs the four builders in the order the menus appear. Each
 * builder names its menu first, because addItem() and addSeparator() look it up by that name. Quit
 * and the editing items are given their action here; the others get no handler and can be fetched
 * with element().
 */
#include "app/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/App.h"
#include "app/render/Images.h"

namespace {

// A null image gives an empty icon, which leaves the item with its caption alone.
QIcon iconOf(const QImage& img) { return img.isNull() ? QIcon() : QIcon(QPixmap::fromImage(img)); }

// The editing items carry the standard commands, carried out by the focused text control.
void runEditCommand(const char* slot) {
  QWidget* w = QApplication::focusWidget();
  if (!w) return;
  // The two multi-line edits have no "del" slot to call by name, so the deletion goes through
  // their text cursor. A cursor changes the document even when the field is read-only, hence the
  // test before each removal.
  if (qstrcmp(slot, "del") == 0) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
      // With nothing selected this deletes the character after the cursor, while
      // removeSelectedText() below then does nothing.
      le->del();
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
      if (!te->isReadOnly()) te->textCursor().removeSelectedText();
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
      if (!pe->isReadOnly()) pe->textCursor().removeSelectedText();
    }
    return;
  }
  // Calling by name serves any kind of text control. A focused widget without such a slot, a
  // button for example, makes the call fail with no more than a logged warning.
  QMetaObject::invokeMethod(w, slot);
}

}  // namespace

MenuBar1* MenuBar1::instance() {
  // The constructor stores the new bar in current_ itself, so the result of `new` is not needed.
  if (!current_) new MenuBar1;
  return current_;
}

MenuBar1::MenuBar1() : QMenuBar(nullptr) {
  current_ = this;
  setObjectName(QStringLiteral("MenuBar1"));
  Untitled0();
  Untitled1();
  Untitled2();
  Untitled3();
}

MenuBar1::~MenuBar1() {
  // An older bar that goes after a newer one was made must not clear the newer one's pointer.
  if (current_ == this) current_ = nullptr;
}

QAction* MenuBar1::element(const QString& name) const {
  // Searches the top-level menus and their direct items, not submenus. The first match wins, so
  // names have to be unique across the whole bar.
  for (QAction* a : actions()) {
    if (a->objectName() == name) return a;
    if (QMenu* m = a->menu()) {
      for (QAction* item : m->actions())
        if (item->objectName() == name) return item;
    }
  }
  return nullptr;
}

QMenu* MenuBar1::menu(const QString& name) const {
  QAction* a = element(name);
  // Null for an unknown name, and also for an item that opens no menu.
  return a ? a->menu() : nullptr;
}

QMenu* MenuBar1::addNamedMenu(const QString& name, const QString& caption) {
  QMenu* m = addMenu(caption);
  m->setObjectName(name);
  // The bar's actions() lists the menu's action, not the menu, so without this name element() and
  // menu() would not find it.
  m->menuAction()->setObjectName(name);
  return m;
}

QAction* MenuBar1::addItem(const QString& menuName, const QString& name, const QString& caption,
                           const QString& shortcut) {
  // The bar owns the action; the menu below only lists it.
  QAction* a = new QAction(caption, this);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
  // The menu must already have been added under this name, as menu() returns null otherwise.
  menu(menuName)->addAction(a);
  return a;
}

QAction* MenuBar1::addSeparator(const QString& menuName, const QString& name) {
  QAction* a = menu(menuName)->addSeparator();
  a->setObjectName(name);
  return a;
}

void MenuBar1::Untitled0() {
  const QString m = QStringLiteral("FileMenu");
  addNamedMenu(m, QStringLiteral("&File"));
  addItem(m, QStringLiteral("FileOpen"), QStringLiteral("Open"))->setIcon(iconOf(openicon()));
  addSeparator(m, QStringLiteral("UntitledSeparator1"));
  addItem(m, QStringLiteral("FileSave"), QStringLiteral("Save"))->setIcon(iconOf(saveicon()));
  addItem(m, QStringLiteral("FileSaveAs"), QStringLiteral("Save As"));
  addSeparator(m, QStringLiteral("UntitledSeparator0"));
  addItem(m, QStringLiteral("FilePageSetup"), QStringLiteral("Page Setup"));
  addItem(m, QStringLiteral("FilePrint"), QStringLiteral("Print"))->setIcon(iconOf(printicon()));
  addSeparator(m, QStringLiteral("UntitledSeparator"));
  QAction* quit = addItem(m, QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Ctrl+Q"));
  // The role lets macOS move the item into the application menu; Preferences gets its own role for
  // the same reason.
  quit->setMenuRole(QAction::QuitRole);
  // Goes through quitRequested() and not straight to quit(), so the main window can still refuse
  // to close.
  connect(quit, &QAction::triggered, this, [] { App::quitRequested(); });
}

void MenuBar1::Untitled1() {
  const QString m = QStringLiteral("EditMenu");
  addNamedMenu(m, QStringLiteral("&Edit"));
  struct Edit { const char* name; const char* caption; const char* key; const char* slot; };
  const Edit first[] = {{"EditUndo", "&Undo", "Ctrl+Z", "undo"}};
  const Edit second[] = {{"EditCut", "Cu&t", "Ctrl+X", "cut"},
                         {"EditCopy", "&Copy", "Ctrl+C", "copy"},
                         {"EditPaste", "&Paste", "Ctrl+V", "paste"},
                         {"EditClear", "&Delete", "", "del"}};
  const Edit third[] = {{"EditSelectAll", "Select &All", "Ctrl+A", "selectAll"}};
  auto add = [&](const Edit& e) {
    QAction* a = addItem(m, QString::fromLatin1(e.name), QString::fromLatin1(e.caption),
                         QString::fromLatin1(e.key));
    // The shortcuts stay with the focused control, which handles them itself.
    a->setShortcutContext(Qt::WidgetShortcut);
    // The handler runs long after `e` and the tables are gone. The copied pointer stays good
    // because it points at a string literal: for EditCut it is "cut", which runEditCommand() later
    // invokes.
    const char* slot = e.slot;
    connect(a, &QAction::triggered, this, [slot] { runEditCommand(slot); });
  };
  for (const Edit& e : first) add(e);
  addSeparator(m, QStringLiteral("UntitledMenu1"));
  for (const Edit& e : second) add(e);
  addSeparator(m, QStringLiteral("UntitledMenu0"));
  for (const Edit& e : third) add(e);
  addSeparator(m, QStringLiteral("UntitledSeparator2"));
  addItem(m, QStringLiteral("EditPreferences"), QStringLiteral("Preferences"))
      ->setMenuRole(QAction::PreferencesRole);
}

void MenuBar1::Untitled2() {
  const QString m = QStringLiteral("AltimeterMenu");
  addNamedMenu(m, QStringLiteral("Altimeter"));
  addItem(m, QStringLiteral("AltimeterCommPort"), QStringLiteral("CommPort"));
  addItem(m, QStringLiteral("AltimeterSetup"), QStringLiteral("Setup"));
  addItem(m, QStringLiteral("AltimeterTest"), QStringLiteral("Test"));
}

void MenuBar1::Untitled3() {
  const QString m = QStringLiteral("DataMenu");
  addNamedMenu(m, QStringLiteral("Data"));
  addItem(m, QStringLiteral("DataAcquire"), QStringLiteral("Acquire"));
  addItem(m, QStringLiteral("DataInspect"), QStringLiteral("Inspect"));
}
