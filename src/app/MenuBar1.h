#pragma once
// The application's one menu bar: File, Edit, Altimeter and Data. Every element carries its
// name as objectName, by which the main window finds it and binds its handler.

#include <QMenuBar>
#include <QPointer>

class QAction;
class QMenu;

class MenuBar1 : public QMenuBar {
  Q_OBJECT
 public:
  // The single instance; the first reference builds the menus.
  static MenuBar1* instance();
  static MenuBar1* existing() { return current_; }
  ~MenuBar1() override;

  // The element of that name: a menu's own action or an item, nullptr when there is none.
  QAction* element(const QString& name) const;
  QMenu* menu(const QString& name) const;

 private:
  MenuBar1();
  void Untitled0();  // File
  void Untitled1();  // Edit
  void Untitled2();  // Altimeter
  void Untitled3();  // Data
  QMenu* addNamedMenu(const QString& name, const QString& caption);
  QAction* addItem(const QString& menuName, const QString& name, const QString& caption,
                   const QString& shortcut = QString());
  QAction* addSeparator(const QString& menuName, const QString& name);

  inline static MenuBar1* current_ = nullptr;
};
