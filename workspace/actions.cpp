/*
 * Holds the one table of commands and builds from it the QActions that every menu, key, toolbar
 * button and script shares. ActionTable creates one disabled action per table row and one
 * checkable action per language. Each action looks up its handler slot by index only when it
 * fires, so Bind can come later and change nothing but that slot and the enabled state. The layout
 * functions give only the order of items; AddAccessKeys then marks each built menu's captions with
 * Alt letters. Retranslate must run again after a language change to refresh the captions and
 * hints.
 */
#include "workspace/actions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "i18n/apply_language.h"
#include "i18n/tr.h"

namespace qy {

namespace {

using W = EnabledWhen;

// Items whose caption is shown exactly as written: the languages, whose names carry an access
// key only where that language's keyboard has the letter.
constexpr const char* kKeepCaption = "keepCaption";

// Columns: id, script name, object name, caption line, keys, when enabled, help text, and the
// toolbar button that runs the command (1..14 from the left, 15..17 the zoom buttons at the
// right end; none for most).
// The script names are English words, lower case, joined by hyphens; they never change once
// given (scripts and settings keep them). The captions are UI text lines; the keys are those
// of the menus, plus the usual Ctrl+plus, Ctrl+minus and Ctrl+0 for the zoom, which no other
// key uses.
const std::array<CommandSpec, kCommandCount> kCommands{{
    {Command::Open, "open", "Openpicture1", 1, "Ctrl+O", W::Always,
     "Opens a JPEG, PNG, GIF or BMP picture as the source image.", 1},
    {Command::Save, "save", "Savepicture1", 2, "Ctrl+S", W::Always,
     "Saves the drawing as JPEG, PNG or BMP; also while a drawing is under way.", 2},
    {Command::Print, "print", "Imprimer1", 4, "Ctrl+P", W::Always,
     "Places the drawing on the page and prints it.", 11},
    {Command::Quit, "quit", "Quit1", 5, "Ctrl+Q", W::Always,
     "Ends the program; the settings are kept for the next start."},
    {Command::Undo, "undo", "Annuler1", 12, "Ctrl+Z", W::CanUndo,
     "Goes back one step in the history of both pictures.", 5},
    // Redo also answers the keys other programs on Linux use for it.
    {Command::Redo, "redo", "Rtablir1", 13, "Ctrl+Alt+Z; Ctrl+Shift+Z; Ctrl+Y", W::CanRedo,
     "Goes forward again.", 6},
    {Command::CopyDrawing, "copy-drawing", "Copierledessindanslepressepapier1", 14, "Ctrl+C",
     W::Always, "Copies the drawing to the clipboard.", 3},
    {Command::Paste, "paste", "Colleruneimagedepuislepressepapier1", 15, "Ctrl+V", W::Always,
     "Takes a picture from the clipboard as the source image.", 4},
    {Command::Swap, "swap-pictures", "Swap1", 217, "F12", W::Always,
     "Exchanges the source image and the drawing."},
    {Command::Wallpaper, "set-wallpaper", "EnregistrerenfonddcranWindows1", 3, "Ctrl+W", W::Always,
     "Makes the drawing the desktop background."},
    {Command::ModifySource, "modify-source", "Modifysourceimage1", 16, "F9", W::Always,
     "Opens the retouch window: luminosity, contrast, saturation, blur and simplification of the "
     "source image.",
     8},
    {Command::ResizeSource, "resize-source", "Resizesourceimage1", 9, "Ctrl+R", W::Always,
     "Opens the resize window for the source image."},
    {Command::RotateRight, "rotate-right", "Rotateright1", 10, "R", W::Always,
     "Turns both pictures a quarter to the right."},
    {Command::RotateLeft, "rotate-left", "Rotateleft1", 11, "L", W::Always,
     "Turns both pictures a quarter to the left."},
    {Command::AutomaticContrast, "automatic-contrast", "Automaticcontrast1", 17, "Ctrl+A",
     W::Always, "Stretches the contrast of the source image and sharpens it."},
    {Command::Crop, "crop", "Crop1", 28, "", W::Always,
     "Crops either picture to a rectangle dragged over it.", 7},
    {Command::DrawingParameters, "drawing-parameters", "Drawingparameters1", 20, "F10", W::Always,
     "Opens the drawing parameters window: style, sliders, preview, finishing.", 9},
    {Command::AddText, "add-text", "Addtext1", 21, "Ctrl+T", W::Always,
     "Opens the text window to write a line of text onto the drawing.", 10},
    {Command::Batch, "batch", "Batchprocessing1", 19, "Ctrl+B", W::Always,
     "Converts a list of files with the current style into an output folder."},
    {Command::Script, "script", "Script1", 208, "F5", W::Always,
     "Opens the script window to chain styles and picture actions."},
    {Command::OnlineHelp, "online-help", "Aideenligne1", 24, "F1", W::Always,
     "Opens this help: the web site's help page, or this page without a network.", 13},
    {Command::CheckForUpdate, "check-for-update", "Checkforupdate1", 180, "", W::Always,
     "Asks the web site for the newest version."},
    {Command::Credits, "credits", "Remerciements1", 169, "", W::Always,
     "The people who translated the program."},
    {Command::About, "about", "About2", 23, "", W::Always,
     "The program's version and legal notice.", 12},
    {Command::Donation, "donation", "Unpetitcaf1", 29, "", W::Always,
     "Support the program's development with a small donation.", 14},
    {Command::InterruptRender, "interrupt", "Canceloperation1", 18, "", W::Always,
     "Stops the drawing under way, after a question."},
    {Command::SaveInProgress, "save-in-progress", "Saveinprogress1", 2, "", W::Always,
     "Saves the drawing as it stands while it is being made."},
    {Command::LoadParameters, "load-parameters", "Loadparameters1", 111, "", W::Always,
     "Takes a style and its sliders from a parameter file (.qly)."},
    {Command::SaveParameters, "save-parameters", "Saveparameters1", 112, "", W::Always,
     "Keeps the style and its sliders in a parameter file (.qly)."},
    {Command::ResetParameters, "reset-parameters", "Resetparameters1", 113, "", W::Always,
     "Puts the style's sliders back to their defaults."},
    {Command::NewScript, "new-script", "Newscript1", 209, "", W::Always,
     "Empties the script window's lines, after a question."},
    {Command::LoadScript, "load-script", "Loadscript1", 210, "", W::Always,
     "Opens a script file (.qls) in the script window."},
    {Command::SaveScript, "save-script", "Savescript1", 211, "", W::Always,
     "Keeps the script window's lines in a script file (.qls)."},
    {Command::DeleteScriptLine, "delete-script-line", "Deleteline1", 223, "", W::Always,
     "Removes the script's current line; the lines below move up."},
    {Command::InsertScriptLine, "insert-script-line", "Insertline1", 224, "", W::Always,
     "Inserts an empty line above the script's current line."},
    {Command::ZoomIn, "zoom-in", "Zoomin1", 32, "Ctrl++", W::Always, "Shows both pictures larger.",
     17},
    {Command::ZoomOut, "zoom-out", "Zoomout1", 30, "Ctrl+-", W::Always,
     "Shows both pictures smaller.", 15},
    {Command::ZoomActualSize, "zoom-actual-size", "Zoom1001", 31, "Ctrl+0", W::Always,
     "Shows both pictures at their natural size.", 16},
    {Command::ZoomToFit, "zoom-to-fit", "Zoomtofit1", ExtraText::ZoomToFit, "F", W::Always,
     "Shows both pictures whole in their views."},
    // The styles keep their names in every language.
    {Command::CharcoalStyle, "window-style-charcoal", "Charcoal1", FixedName{"Charcoal"}, "",
     W::Always, "Shows the windows in the dark style."},
    {Command::SlateStyle, "window-style-slate", "Slate1", FixedName{"Slate"}, "", W::Always,
     "Shows the windows in the light style."},
}};

// These helpers fill a MenuItem positionally; a submenu's Command::Open only fills the slot that
// comes before the name and caption fields.
MenuItem Item(Command c) {
  return {MenuItem::Action, c};
}
MenuItem Separator() {
  return {MenuItem::Separator};
}
MenuItem Submenu(std::string_view objectName, TextRef caption, std::vector<Command> commands = {}) {
  return {MenuItem::Submenu, Command::Open, objectName, caption, std::move(commands)};
}
// The sixth field, languages, is set true, so this submenu is filled with the language actions
// instead of commands.
MenuItem LanguageSubmenu(std::string_view objectName, TextRef caption) {
  return {MenuItem::Submenu, Command::Open, objectName, caption, {}, true};
}

}  // namespace

const std::array<CommandSpec, kCommandCount>& CommandTable() {
  return kCommands;
}

// Indexes the table by the enum's value. This works only because kCommands lists the rows in
// exactly the enum's order, Open at 0 through SlateStyle at kCommandCount - 1. A row moved out of
// order would make SpecOf return another command's spec.
const CommandSpec& SpecOf(Command id) {
  return kCommands[static_cast<std::size_t>(id)];
}

std::optional<Command> CommandOfToolbarButton(int button) {
  // Button 0 means no button and is the default of most rows, so it is refused before the search.
  // Otherwise the first row with that number wins: 5 gives Undo and 17 gives ZoomIn.
  if (button <= 0) return std::nullopt;
  for (const CommandSpec& spec : kCommands)
    if (spec.toolbarButton == button) return spec.id;
  return std::nullopt;
}

QString ToolbarHint(const CommandSpec& spec) {
  const QString caption = Tr(spec.caption);
  // A command without a key, such as Crop or About, shows its caption alone.
  if (spec.shortcut.empty()) return caption;
  // The table's key, not the action's: a tool window may take a key away for a while.
  const QList<QKeySequence> keys = QKeySequence::listFromString(
      QString::fromUtf8(spec.shortcut.data(), static_cast<qsizetype>(spec.shortcut.size())));
  // Only the first of several keys is shown, in the platform's own spelling; Redo's hint ends in
  // Ctrl+Alt+Z, not Ctrl+Y.
  return caption + " (" + keys.first().toString(QKeySequence::NativeText) + ")";
}

// A linear search over the rows with an exact comparison, so case and hyphens must match; language
// items are not found here, only by Trigger(std::string_view).
std::optional<Command> CommandByScriptName(std::string_view name) {
  for (const CommandSpec& spec : kCommands)
    if (spec.scriptName == name) return spec.id;
  return std::nullopt;
}

// Built once, on the first call, and kept for the program's life. Each MenuSpec gives the menu's
// object name, its caption's text reference and its items in display order.
const std::vector<MenuSpec>& MainMenuLayout() {
  static const std::vector<MenuSpec> layout = {
      {"File1",
       0,
       {Item(Command::Open), Submenu("Openrecent1", ExtraText::OpenRecent), Item(Command::Save),
        Item(Command::Print), Item(Command::Quit)}},
      {"Edit1",
       7,
       {Item(Command::Undo), Item(Command::Redo), Item(Command::CopyDrawing), Item(Command::Paste),
        Item(Command::Swap), Item(Command::Wallpaper), Separator(), Item(Command::ModifySource),
        Item(Command::ResizeSource), Item(Command::RotateRight), Item(Command::RotateLeft),
        Item(Command::AutomaticContrast), Separator(), Item(Command::DrawingParameters),
        Item(Command::AddText), Separator(), Item(Command::Batch), Item(Command::Script)}},
      {"View1",
       ExtraText::ViewMenu,
       {Item(Command::ZoomIn), Item(Command::ZoomOut), Item(Command::ZoomActualSize),
        Item(Command::ZoomToFit)}},
      {"Help1",
       22,
       {Item(Command::OnlineHelp), Item(Command::CheckForUpdate),
        LanguageSubmenu("Changelanguage1", 6),
        Submenu("Changewindowstyle1", 8, {Command::CharcoalStyle, Command::SlateStyle}),
        Item(Command::Credits), Item(Command::About), Item(Command::Donation)}},
  };
  return layout;
}

// The menu bar shown while a drawing is being made: only the interrupt and the save of the drawing
// as it stands.
const std::vector<Command>& RenderMenuLayout() {
  static const std::vector<Command> layout = {Command::InterruptRender, Command::SaveInProgress};
  return layout;
}

const std::vector<Command>& SourceContextMenu() {
  static const std::vector<Command> layout = {Command::Open, Command::Paste};
  return layout;
}

const std::vector<Command>& ParametersMenuLayout() {
  static const std::vector<Command> layout = {Command::LoadParameters, Command::SaveParameters,
                                              Command::ResetParameters};
  return layout;
}

const std::vector<Command>& ScriptMenuLayout() {
  static const std::vector<Command> layout = {Command::NewScript, Command::LoadScript,
                                              Command::SaveScript};
  return layout;
}

const std::vector<Command>& ScriptLineMenuLayout() {
  static const std::vector<Command> layout = {Command::DeleteScriptLine, Command::InsertScriptLine};
  return layout;
}

const std::vector<Command>& DrawingContextMenu() {
  static const std::vector<Command> layout = {Command::Save, Command::CopyDrawing, Command::Swap};
  return layout;
}

namespace {

// A character an access key can mark: a letter or digit typed with one key. Arabic letters
// change shape with their neighbours, and an underline between them breaks the word; Chinese,
// Japanese and Korean characters come through an input method, not Alt plus a key.
bool Markable(QChar c) {
  // Spaces, punctuation and symbols never carry a marker, whatever their script.
  if (!c.isLetterOrNumber()) return false;
  switch (c.script()) {
    case QChar::Script_Arabic:
    case QChar::Script_Syriac:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
      return false;
    default:
      return true;
  }
}

}  // namespace

QString WithAccessKey(const QString& text, QString& used) {
  const int amp = text.indexOf('&');
  // A single '&' followed by a character is the caption's own marker: it is kept and its letter
  // recorded. A doubled '&&' is an escaped ampersand, not a marker, and an '&' at the very end
  // marks nothing.
  if (amp >= 0 && amp + 1 < text.size() && text[amp + 1] != '&') {
    used += text[amp + 1].toLower();
    return text;
  }
  // For example, with used = "s", "Save" skips S because it is compared in lower case and already
  // taken. It then marks a, returning "S&ave", and used becomes "sa".
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!Markable(c) || used.contains(c.toLower())) continue;
    used += c.toLower();
    return text.left(i) + '&' + text.mid(i);
  }
  // Every letter is taken: the first one is shared (the menu then cycles through the items
  // with that key).
  for (int i = 0; i < text.size(); ++i)
    if (Markable(text[i])) return text.left(i) + '&' + text.mid(i);
  // No character to mark (a caption in Arabic or Chinese): the item is reached by the arrows.
  return text;
}

void AddAccessKeys(QMenu* menu) {
  // Each menu, and each submenu through the recursive calls, gets its own set of used letters, so
  // one letter may serve in a menu and in its submenu.
  QString used;
  // The markers the captions bring with them are reserved first.
  for (QAction* a : menu->actions()) {
    const QString t = a->text();
    const int amp = t.indexOf('&');
    if (amp >= 0 && amp + 1 < t.size() && t[amp + 1] != '&') used += t[amp + 1].toLower();
  }
  for (QAction* a : menu->actions()) {
    // Separators, captions with any '&' (their letters are reserved above) and the language items,
    // which carry kKeepCaption, keep their text. Their submenus are still marked.
    if (a->isSeparator() || a->text().contains('&') || a->property(kKeepCaption).toBool()) {
      if (a->menu()) AddAccessKeys(a->menu());
      continue;
    }
    // Items take letters from top to bottom, so an earlier item gets the first choice of its
    // letters.
    a->setText(WithAccessKey(a->text(), used));
    if (a->menu()) AddAccessKeys(a->menu());
  }
}

void AddAccessKeys(QMenuBar* bar) {
  QString used;
  // Titles are marked in one pass, with no pass that first reserves the markers other titles
  // already carry. Each title's menu then gets its own set of letters.
  for (QAction* a : bar->actions()) {
    if (!a->text().contains('&')) a->setText(WithAccessKey(a->text(), used));
    if (a->menu()) AddAccessKeys(a->menu());
  }
}

ActionTable::ActionTable(QWidget* window) : QObject(window) {
  setObjectName("Actions");
  for (const CommandSpec& spec : kCommands) {
    // Each action is owned by the window, not by this table, which is itself a child of the same
    // window.
    auto* a = new QAction(window);
    a->setObjectName(
        QString::fromUtf8(spec.objectName.data(), static_cast<qsizetype>(spec.objectName.size())));
    a->setProperty(
        kScriptNameProperty,
        QString::fromUtf8(spec.scriptName.data(), static_cast<qsizetype>(spec.scriptName.size())));
    if (!spec.shortcut.empty())
      a->setShortcuts(QKeySequence::listFromString(
          QString::fromUtf8(spec.shortcut.data(), static_cast<qsizetype>(spec.shortcut.size()))));
    const auto index = static_cast<std::size_t>(spec.id);
    // The handler is looked up by index each time the action fires instead of being captured. A
    // later Bind, or an unbinding with an empty function, takes effect without reconnecting.
    connect(a, &QAction::triggered, this, [this, index] {
      if (handlers_[index]) handlers_[index]();
    });
    // The action stays disabled until Bind gives it a handler.
    a->setEnabled(false);
    window->addAction(a);  // the keys work whichever menu bar is showing
    actions_[index] = a;
  }
  // A QActionGroup is exclusive by default, so ticking one language unticks the others.
  auto* languages = new QActionGroup(this);
  for (const Language& language : Languages()) {
    auto* a = new QAction(QString::fromUtf8(language.menuCaption.data(),
                                            static_cast<qsizetype>(language.menuCaption.size())),
                          window);
    // "German1", "Arab1": the language's settings name, as the other items are named.
    a->setObjectName(
        QString::fromUtf8(language.name.data(), static_cast<qsizetype>(language.name.size())) +
        "1");
    a->setProperty(kScriptNameProperty,
                   "language-" + QString::fromUtf8(language.name.data(),
                                                   static_cast<qsizetype>(language.name.size()))
                                     .toLower());
    a->setCheckable(true);
    a->setEnabled(false);
    a->setProperty(kKeepCaption, true);
    languages->addAction(a);
    // The lambda captures the Languages() element itself by reference. The handler therefore
    // receives that very object, which LanguageAction can later find by address.
    connect(a, &QAction::triggered, this, [this, &language] {
      if (languageHandler_) languageHandler_(language);
    });
    languageActions_.push_back(a);
  }
  // Sets the first captions, tooltips and the tick on the current language; every action is still
  // disabled at this point.
  Retranslate();
}

QAction* ActionTable::LanguageAction(const Language& language) const {
  const auto all = Languages();
  // Matches by address, not by name: the position of the given object in Languages() picks the
  // action at the same index, since the constructor created one per language in that order. Any
  // other object gives nullptr.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (&all[i] == &language) return languageActions_[i];
  return nullptr;
}

void ActionTable::BindLanguage(std::function<void(const Language&)> handler) {
  languageHandler_ = std::move(handler);
  // All language items are enabled or disabled together; an empty handler disables them all.
  for (QAction* a : languageActions_) a->setEnabled(languageHandler_ != nullptr);
}

void ActionTable::Bind(Command id, std::function<void()> handler) {
  const auto index = static_cast<std::size_t>(id);
  handlers_[index] = std::move(handler);
  // Enables on binding without consulting EnabledWhen. A bound Undo stays enabled until
  // UpdateEnabled next runs with canUndo false.
  actions_[index]->setEnabled(handlers_[index] != nullptr);
}

bool ActionTable::IsBound(Command id) const {
  return handlers_[static_cast<std::size_t>(id)] != nullptr;
}

bool ActionTable::Trigger(Command id) {
  QAction* a = Action(id);
  // Both checks are needed, because a bound command may still be disabled by UpdateEnabled; Undo
  // with nothing to undo returns false here.
  if (!IsBound(id) || !a->isEnabled()) return false;
  // trigger() emits triggered, which reaches the handler through the constructor's lambda, and it
  // flips a checkable action as a click would.
  a->trigger();
  return true;
}

bool ActionTable::Trigger(std::string_view scriptName) {
  // Command names are tried first, then the language items' scriptName property. "zoom-in" runs
  // ZoomIn, "language-german" runs the German item, and an unknown name falls through to false.
  if (const std::optional<Command> id = CommandByScriptName(scriptName)) return Trigger(*id);
  const QString name =
      QString::fromUtf8(scriptName.data(), static_cast<qsizetype>(scriptName.size()));
  for (QAction* a : languageActions_) {
    if (a->property(kScriptNameProperty).toString() != name) continue;
    if (!a->isEnabled()) return false;
    a->trigger();
    return true;
  }
  return false;
}

void ActionTable::UpdateEnabled(bool canUndo, bool canRedo) {
  for (const CommandSpec& spec : kCommands) {
    const auto index = static_cast<std::size_t>(spec.id);
    // Starts from whether a handler is bound, then narrows by the row's rule. With a handler and
    // canRedo false, Redo is disabled, while Always rows depend on the handler alone. The language
    // items are not touched here.
    bool enabled = handlers_[index] != nullptr;
    switch (spec.enabled) {
      case EnabledWhen::Always:
        break;
      case EnabledWhen::CanUndo:
        enabled = enabled && canUndo;
        break;
      case EnabledWhen::CanRedo:
        enabled = enabled && canRedo;
        break;
    }
    actions_[index]->setEnabled(enabled);
  }
}

void ActionTable::Retranslate() {
  for (const CommandSpec& spec : kCommands) {
    QAction* a = actions_[static_cast<std::size_t>(spec.id)];
    a->setText(Tr(spec.caption));
    // The tooltip is rebuilt as well, because it embeds the translated caption.
    a->setToolTip(ToolbarHint(spec));
  }
  // When CurrentLanguage() is not one of the listed objects, LanguageAction gives null and no tick
  // changes; otherwise the exclusive group unticks the previous language.
  if (QAction* current = LanguageAction(CurrentLanguage())) current->setChecked(true);
}

}  // namespace qy
