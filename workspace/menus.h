#pragma once
// The main window's menus, made from the action table's layouts: the menu bar (File, Edit,
// View, Help), the render-time menu bar that stands in for it while a style runs, and the
// context menus of the two pictures. Their items are the table's QActions; the menus add the
// titles of the menus and submenus and the access keys, and read them again when the language
// changes.

#include <vector>

class QMenu;
class QMenuBar;
class QStackedWidget;
class QWidget;

namespace qy {

class ActionTable;
enum class Command;

// Adds the table's QActions of `commands` to a menu or menu bar, in order.
void AddCommands(QWidget* menu, const ActionTable& actions, const std::vector<Command>& commands);

class MainMenus {
 public:
  // Builds every menu; `window` owns the context menus.
  MainMenus(const ActionTable& actions, QWidget* window);

  // The two menu bars, one showing at a time: the window's menu widget.
  QWidget* Bars() const;
  // File > Open recent, which the file commands fill.
  QMenu* RecentMenu() const { return recent_; }
  // The context menus of the source picture and of the drawing.
  QMenu* SourceMenu() const { return sourceMenu_; }
  QMenu* DrawingMenu() const { return drawingMenu_; }
  // The render-time menu bar while a style runs, the main one otherwise.
  void ShowRenderMenu(bool rendering);
  // The titles from the current language, and access keys for every item (the table's captions
  // are set before this).
  void Retranslate();

 private:
  QStackedWidget* stack_ = nullptr;
  QMenuBar* mainBar_ = nullptr;    // MainMenu1
  QMenuBar* renderBar_ = nullptr;  // MainMenu2
  QMenu* recent_ = nullptr;
  QMenu* sourceMenu_ = nullptr;   // PopupMenu1
  QMenu* drawingMenu_ = nullptr;  // PopupMenu2
};

}  // namespace qy
