#pragma once
// Every user command of the main window, declared once: its id, the UI text line of its
// caption, its key and when it is enabled. The menus, the toolbar, the two context menus and
// scripts all reach the commands through this table: a command's handler is bound once, and
// every place that shows the command uses the same QAction.

#include <QObject>
#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "i18n/extra_texts.h"
#include "i18n/languages.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace qy {

enum class Command {
  // File
  Open,
  Save,
  Print,
  Quit,
  // Edit
  Undo,
  Redo,
  CopyDrawing,
  Paste,
  Swap,
  Wallpaper,
  ModifySource,
  ResizeSource,
  RotateRight,
  RotateLeft,
  AutomaticContrast,
  Crop,  // the toolbar's crop button: a rectangle dragged over either picture
  DrawingParameters,
  AddText,
  Batch,
  Script,
  // Help
  OnlineHelp,
  CheckForUpdate,
  Credits,
  About,
  Donation,
  // The render-time menu
  InterruptRender,
  SaveInProgress,
  // The parameters window's File menu
  LoadParameters,
  SaveParameters,
  ResetParameters,
  // The script window's menu, and the end of its line pop-up
  NewScript,
  LoadScript,
  SaveScript,
  DeleteScriptLine,
  InsertScriptLine,
  // The view menu: zoom in, out, to 100 % and to fit
  ZoomIn,
  ZoomOut,
  ZoomActualSize,
  ZoomToFit,
  // The window styles, radio items of Help > Change window style
  CharcoalStyle,
  SlateStyle,
};
constexpr int kCommandCount = static_cast<int>(Command::SlateStyle) + 1;

// When a command can be chosen. A command without a handler stays disabled; the handlers
// themselves refuse while Busy, whichever way reaches them (menu, key, toolbar, script).
enum class EnabledWhen { Always, CanUndo, CanRedo };

struct CommandSpec {
  Command id;
  // The command's stable name for scripts and automation ("rotate-left", "zoom-to-fit"):
  // English words, lower case, joined by hyphens; also the QAction's "scriptName" property.
  std::string_view scriptName;
  std::string_view objectName;  // the QAction's objectName (the settings and tests use it)
  TextRef caption;              // the UI text of its caption
  std::string_view shortcut;    // QKeySequence's portable text, several keys "; "-separated
  EnabledWhen enabled;
  std::string_view help;  // what the command does, for the help page (English)
  // The toolbar button that runs the command (its hint is the command's caption and key);
  // 0: none.
  int toolbarButton = 0;
};

const std::array<CommandSpec, kCommandCount>& CommandTable();
const CommandSpec& SpecOf(Command id);
// The command a toolbar button runs.
std::optional<Command> CommandOfToolbarButton(int button);
// A command's hint on the toolbar: its caption and its first key, so that the toolbar teaches
// the keyboard.
QString ToolbarHint(const CommandSpec& spec);
// The command of a script name, if there is one.
std::optional<Command> CommandByScriptName(std::string_view name);
// The QAction property that holds a command's script name.
inline constexpr const char* kScriptNameProperty = "scriptName";

// A menu's items in order: a command, a separator, or a submenu.
struct MenuItem {
  enum Kind { Action, Separator, Submenu } kind;
  Command command = Command::Open;
  std::string_view objectName = {};  // of a submenu
  TextRef caption = -1;              // of a submenu
  // A submenu's items: these commands, or the languages; a submenu with neither is filled by
  // its owner (the recent pictures).
  std::vector<Command> commands = {};
  bool languages = false;
};
struct MenuSpec {
  std::string_view objectName;
  TextRef caption;
  std::vector<MenuItem> items;
};
// The main menu bar (File, Edit, View, Help), the render-time menu bar, and the two context
// menus (built by MainMenus in workspace/menus.h).
const std::vector<MenuSpec>& MainMenuLayout();
const std::vector<Command>& RenderMenuLayout();
const std::vector<Command>& SourceContextMenu();
const std::vector<Command>& DrawingContextMenu();
// The parameters window's File menu.
const std::vector<Command>& ParametersMenuLayout();
// The script window's menu bar, and the commands below the line items of its pop-up menu.
const std::vector<Command>& ScriptMenuLayout();
const std::vector<Command>& ScriptLineMenuLayout();

// Gives every item of `menu` (and of its submenus) an Alt+letter access key: an '&' the text
// already has is kept, else the first letter that no earlier item uses is marked. The menu
// bar's titles get theirs the same way.
void AddAccessKeys(QMenu* menu);
void AddAccessKeys(QMenuBar* bar);
// The text with an access key on its first letter (a letter or digit) not in `used`; `used`
// receives that letter. Texts with a '&' already keep it; when every letter is taken the first
// one is shared (the menu then cycles through the items with that key).
QString WithAccessKey(const QString& text, QString& used);

// The QActions of the table, owned by the window they are added to (their keys work whichever
// menu bar is showing).
class ActionTable : public QObject {
  Q_OBJECT

 public:
  explicit ActionTable(QWidget* window);

  QAction* Action(Command id) const { return actions_[static_cast<std::size_t>(id)]; }
  // Binds the command's handler; a command without one stays disabled.
  void Bind(Command id, std::function<void()> handler);
  bool IsBound(Command id) const;
  // Runs the command as its menu item would (scripts); false when it is disabled or unbound.
  bool Trigger(Command id);
  // The same by script name, a command's or a language item's; false also for a name that
  // nothing has.
  bool Trigger(std::string_view scriptName);
  // Applies the enabled rules to the program's state.
  void UpdateEnabled(bool canUndo, bool canRedo);
  // The captions and toolbar hints again from the current language's table, and the tick on
  // its language item.
  void Retranslate();

  // The language menu's radio items, one per language in menu order, each named in its own
  // language (so they never change with the language); choosing one runs the language handler.
  // Their script names are "language-" and the settings file's name of the language in lower
  // case ("language-german").
  const std::vector<QAction*>& LanguageActions() const { return languageActions_; }
  QAction* LanguageAction(const Language& language) const;
  void BindLanguage(std::function<void(const Language&)> handler);

 private:
  std::array<QAction*, kCommandCount> actions_{};
  std::array<std::function<void()>, kCommandCount> handlers_{};
  std::vector<QAction*> languageActions_;
  std::function<void(const Language&)> languageHandler_;
};

}  // namespace qy
