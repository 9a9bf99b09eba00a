/*
 * Builds the main window's menu widgets from layout descriptions and a table of shared QActions.
 * The main bar walks each MenuSpec and adds separators, single actions, or submenus; a submenu can
 * end with the language actions. A second bar holds the render-time commands. Both bars sit in a
 * QStackedWidget, so ShowRenderMenu can swap one for the other without the window's layout moving.
 * Menus are created with empty titles and found again by object name in Retranslate, so each
 * spec's name must be unique within the main bar.
 */
#include "workspace/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <string_view>

#include "i18n/tr.h"
#include "workspace/actions.h"

namespace qy {

namespace {

// Uses the view's explicit size, so the text need not end in a null character.
QString Name(std::string_view name) {
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QMenuBar* NewMenuBar(const char* objectName) {
  auto* bar = new QMenuBar;
  bar->setObjectName(objectName);
  // A native bar would be moved out of the window on platforms with a global menu bar, and it
  // could then not be stacked.
  bar->setNativeMenuBar(false);
  return bar;
}

QMenu* NewContextMenu(const char* objectName, const ActionTable& actions,
                      const std::vector<Command>& commands, QWidget* window) {
  // The window becomes the parent and owner of the menu. The bars get no parent until the stack
  // takes them.
  auto* menu = new QMenu(window);
  menu->setObjectName(objectName);
  AddCommands(menu, actions, commands);
  return menu;
}

}  // namespace

void AddCommands(QWidget* menu, const ActionTable& actions, const std::vector<Command>& commands) {
  // The same QAction can be added to several menus and bars; each one shows it and triggers it.
  for (Command c : commands) menu->addAction(actions.Action(c));
}

MainMenus::MainMenus(const ActionTable& actions, QWidget* window) {
  mainBar_ = NewMenuBar("MainMenu1");
  for (const MenuSpec& spec : MainMenuLayout()) {
    // The title stays empty until Retranslate sets it from the spec's caption.
    QMenu* menu = mainBar_->addMenu(QString());
    menu->setObjectName(Name(spec.objectName));
    for (const MenuItem& item : spec.items) {
      if (item.kind == MenuItem::Separator) {
        menu->addSeparator();
      } else if (item.kind == MenuItem::Action) {
        menu->addAction(actions.Action(item.command));
      } else {
        QMenu* sub = menu->addMenu(QString());
        sub->setObjectName(Name(item.objectName));
        AddCommands(sub, actions, item.commands);
        // The language actions follow the submenu's own commands.
        if (item.languages)
          for (QAction* a : actions.LanguageActions()) sub->addAction(a);
      }
    }
  }
  // This is null if no menu in the layout carries that object name.
  recent_ = mainBar_->findChild<QMenu*>("Openrecent1");

  renderBar_ = NewMenuBar("MainMenu2");
  AddCommands(renderBar_, actions, RenderMenuLayout());

  stack_ = new QStackedWidget;
  stack_->setObjectName("MenuBars");
  stack_->addWidget(mainBar_);
  stack_->addWidget(renderBar_);
  stack_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // A fixed height taken from the main bar keeps the stack from changing size when the bars are
  // swapped.
  stack_->setFixedHeight(mainBar_->sizeHint().height());

  // The context menus show the same commands as the menu bar.
  sourceMenu_ = NewContextMenu("PopupMenu1", actions, SourceContextMenu(), window);
  drawingMenu_ = NewContextMenu("PopupMenu2", actions, DrawingContextMenu(), window);
}

QWidget* MainMenus::Bars() const {
  return stack_;
}

void MainMenus::ShowRenderMenu(bool rendering) {
  stack_->setCurrentWidget(rendering ? renderBar_ : mainBar_);
  // repaint paints at once, rather than queueing an update.
  if (rendering) stack_->repaint();
}

void MainMenus::Retranslate() {
  for (const MenuSpec& spec : MainMenuLayout()) {
    // Each menu is found by the object name the constructor gave it from the same spec.
    mainBar_->findChild<QMenu*>(Name(spec.objectName))->setTitle(Tr(spec.caption));
    for (const MenuItem& item : spec.items)
      if (item.kind == MenuItem::Submenu)
        mainBar_->findChild<QMenu*>(Name(item.objectName))->setTitle(Tr(item.caption));
  }
  // The access keys are chosen again: the letters differ from language to language.
  AddAccessKeys(mainBar_);
  AddAccessKeys(renderBar_);
  // Translated titles and access keys can change the bar's size hint, so the fixed height is taken
  // again.
  stack_->setFixedHeight(mainBar_->sizeHint().height());
}

}  // namespace qy
