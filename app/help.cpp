/*
 * Builds and opens the help pages. OfflineHelpHtml assembles one HTML document from the main menu
 * layout and the action table (each command's caption, first key and help text), from a fixed
 * table of windows, and from the style list with each style's shown sliders and, when one is
 * found, an example picture. WriteOfflineHelp saves that document in the cache folder.
 * Aideenligne1Click either opens that file at once or asks first, probes the online page with a
 * HEAD request on a worker behind a progress window, and opens the site when it answers or the
 * offline file when it does not. Every page opens through OpenWebPage.
 */
#include "app/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/web_pages.h"
#include "i18n/tr.h"
#include "pipeline/styles/catalogue.h"
#include "pipeline/text/ui_lines.h"
#include "pipeline/text/ui_text.h"
#include "workspace/actions.h"
#include "workspace/background_task.h"
#include "workspace/http_client.h"
#include "workspace/user_dialogs.h"

namespace qy {

namespace {

// Escapes the HTML special characters, so a translated name holding "<" or "&" cannot break the
// page's markup.
QString Html(const std::string& text) {
  return QString::fromStdString(text).toHtmlEscaped();
}

// The menus' submenus that the help page describes (the commands describe themselves in the
// action table).
struct SubmenuHelp {
  // Compared with MenuItem::objectName; `what` is the English description placed in the row.
  std::string_view objectName;
  const char* what;
};

const SubmenuHelp kSubmenus[] = {
    {"Changelanguage1", "Chooses one of the nineteen languages of the program."},
    {"Changewindowstyle1", "Switches between the dark and the light window style."},
};

// Linear search over kSubmenus; nullptr for a submenu that is not listed, which CommandTable then
// leaves out of its table.
const char* SubmenuHelpText(std::string_view objectName) {
  for (const SubmenuHelp& s : kSubmenus)
    if (s.objectName == objectName) return s.what;
  return nullptr;
}

// A string_view need not end in a null byte, so its length is passed explicitly rather than
// relying on a terminator.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A menu of the main menu bar as the help page's table: each command's caption, its first key
// and what it does, from the action table, in the menu's order.
QString CommandTable(const QString& title, const MenuSpec& menu) {
  // The heading joins `title` and the menu's translated caption with ": "; only the caption is
  // escaped here.
  QString s =
      QStringLiteral("<h3>%1: %2</h3>\n<table>\n").arg(title, Tr(menu.caption).toHtmlEscaped());
  // Only the caption is escaped; the key and the description go into the cell as given.
  const auto row = [&s](const QString& caption, const QString& key, const QString& what) {
    s += QStringLiteral("<tr><td><b>%1</b></td><td><kbd>%2</kbd></td><td>%3</td></tr>\n")
             .arg(caption.toHtmlEscaped(), key, what);
  };
  for (const MenuItem& item : menu.items) {
    if (item.kind == MenuItem::Action) {
      const CommandSpec& spec = SpecOf(item.command);
      // The shortcut text may list several keys separated by "; ".
      const QString keys = FromView(spec.shortcut);
      // section() keeps the text before the first "; ": a shortcut of "Ctrl+O; Ctrl+Shift+O" shows
      // "Ctrl+O", and an empty shortcut leaves the key cell empty.
      row(Tr(spec.caption), keys.section(QStringLiteral("; "), 0, 0), FromView(spec.help));
    } else if (item.kind == MenuItem::Submenu) {
      if (const char* what = SubmenuHelpText(item.objectName))
        row(Tr(item.caption), QString(), QString::fromUtf8(what));
    }
  }
  return s + QStringLiteral("</table>\n");
}

// Throws std::logic_error when the layout has no menu of that name, so the exception leaves
// OfflineHelpHtml instead of a table silently going missing.
const MenuSpec& MenuNamed(std::string_view objectName) {
  for (const MenuSpec& menu : MainMenuLayout())
    if (menu.objectName == objectName) return menu;
  throw std::logic_error("no menu " + std::string(objectName));
}

// Pairs a window caption, translated through UiText when the page is built, with an English
// description.
struct WindowHelp {
  ui::Line line;
  const char* what;
};

const WindowHelp kWindows[] = {
    {ui::kParametersCaption,
     "Chooses the style, sets its five sliders with a live preview of a 200 x 200 part, "
     "and the finishing: soften edges, paper texture and its strength, a frame, text. "
     "The Draw! button renders the whole picture; Escape interrupts it. Parameters can be "
     "saved to and loaded from .qly files."},
    {ui::kBatchCaption,
     "Converts many files in one run with the current style and finishing, into an "
     "output folder, optionally overwriting existing files."},
    {ui::kScriptCaption,
     "A list of actions (styles, store and retrieve pictures, swap, resize, rotate, "
     "automatic contrast) run one after the other; scripts are saved as .qls files."},
    {ui::kFrameCaption,
     "Frame style (simple, lined, realistic, coloured, triptych), colours, margin and "
     "panel spacing."},
    {ui::kTextCaption,
     "The text, its font and colour, one of nine positions or a position of your own, and "
     "a shadow."},
    {ui::kRetouchCaption,
     "Luminosity, contrast, saturation, blur or sharpen and simplification of the source "
     "image, with a preview."},
    {ui::kResizeCaption,
     "New width and height in pixels or percent, keeping the ratio, or the desktop "
     "size."},
    {ui::kManualBrush, "Paints the current style onto the drawing with the mouse."},
    {ui::kPrintCaption, "Scale, orientation and position of the drawing on the printed page."},
};

}  // namespace

// Adds a slash only when the root lacks one, so a root with or without its closing slash gives the
// same address.
std::string OnlineHelpAddress(const std::string& site) {
  std::string s = site;
  if (s.empty() || s.back() != '/') s += '/';
  return s + "quillory-help/";
}

bool AddressReachable(const std::string& address, long timeoutSeconds,
                      const std::atomic<bool>* cancel) {
  // A HEAD-only request: no body is transferred, only whether the address answers matters.
  HttpRequest request;
  request.address = address;
  // The same limit bounds both the connection and the whole transfer.
  request.timeoutSeconds = request.connectTimeoutSeconds = timeoutSeconds;
  request.headOnly = true;
  request.cancel = cancel;
  // Any outcome other than Ok, including a cancel, counts as unreachable.
  return HttpGet(request).outcome == HttpResponse::Outcome::Ok;
}

// Tries the candidates in order (installed share layout, docs beside the parent folder, docs
// beside the executable); the first existing one wins.
QString ExamplesFolder() {
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString& candidate :
       {dir + QStringLiteral("/../share/quillory/examples"),
        dir + QStringLiteral("/../docs/examples"), dir + QStringLiteral("/docs/examples")}) {
    // canonicalPath resolves the "..", so the image links in the page carry a plain absolute path.
    if (QDir(candidate).exists()) return QDir(candidate).canonicalPath();
  }
  return {};
}

// The page is built top to bottom: introduction, the command tables of three menus, the
// context-menu paragraph, the windows table, then one section per style.
QString OfflineHelpHtml(const QString& examplesFolder) {
  QString h = QStringLiteral(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quillory</title>\n"
      "<style>body{font-family:sans-serif;max-width:60em;margin:auto;padding:1em}"
      "td{padding:2px 8px;vertical-align:top}img{max-width:100%}kbd{font-weight:bold}"
      ".style{margin-bottom:1.5em}</style></head><body>\n");
  h += QStringLiteral(
      "<h1>Quillory</h1>\n<p>Quillory turns photographs into drawings and "
      "paintings. Open a picture (it appears on the left), choose a style and "
      "its sliders in the drawing parameters window while the preview follows, "
      "and press Draw!: the drawing appears on the right. Every change of either "
      "picture can be undone.</p>\n");
  h += QStringLiteral("<h2>%1</h2>\n")
           .arg(Html(UiText(ui::kFileMenu)) + QStringLiteral(", ") + Html(UiText(ui::kEditMenu)) +
                QStringLiteral(", ") + Html(UiText(ui::kHelpMenu)));
  // Each name must exist in MainMenuLayout, or MenuNamed throws.
  for (const char* menu : {"File1", "Edit1", "Help1"})
    h += CommandTable(QStringLiteral("Menu"), MenuNamed(menu));
  h += QStringLiteral(
           "<p>The left picture's context menu opens and pastes pictures; the right "
           "picture's saves, copies and swaps. A double-click on either picture shows "
           "it full screen. While a drawing is made the menu bar offers <b>%1</b> "
           "(Escape) and <b>%2</b>.</p>\n")
           .arg(Html(UiText(ui::kInterruptRender)), Html(UiText(ui::kSaveDrawing)));

  h += QStringLiteral("<h2>Windows</h2>\n<table>\n");
  for (const WindowHelp& w : kWindows)
    h += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n")
             .arg(Html(UiText(w.line)), QString::fromUtf8(w.what));
  h += QStringLiteral("</table>\n");

  h += QStringLiteral("<h2>%1</h2>\n").arg(Html(UiText(ui::kDrawingStyle)));
  // Built even for an empty folder name, but only consulted when `examplesFolder` is non-empty.
  const QDir examples(examplesFolder);
  // Header rows become level-three headings; every other row names a style.
  for (const ListRowEntry& row : StyleListRows()) {
    if (row.header) {
      h += QStringLiteral("<h3>%1</h3>\n").arg(Html(UiText(row.line)));
      continue;
    }
    const StyleEntry* style = FindStyle(row.style);
    // A row whose style is unknown, or whose style entry names a different row, is skipped, so
    // only the row a style entry itself names gives that style a section.
    if (!style || style->row != row.row) continue;
    h += QStringLiteral("<div class=\"style\"><h4>%1</h4>\n<p>%2</p>\n")
             .arg(Html(ComposeRowText(row, UiText(row.line))),
                  QString::fromUtf8(style->summary.data(),
                                    static_cast<qsizetype>(style->summary.size())));
    QStringList sliders;
    // Parameters are numbered from 1 through kParamsPerStyle; hidden ones and ones without a
    // caption line are left out.
    for (int n = 1; n <= kParamsPerStyle; ++n) {
      const ParamSpec& p = style->Param(n);
      if (!p.shown || p.caption.line == 0) continue;
      // Each slider reads as "caption (min..max, default)", for example "Size (1..100, 50)"; the
      // escaped caption is trimmed.
      sliders << QStringLiteral("%1 (%2..%3, %4)")
                     .arg(Html(UiText(p.caption.line)).trimmed())
                     .arg(p.min)
                     .arg(p.max)
                     .arg(p.defaultValue);
    }
    // A style with no shown slider gets no slider paragraph.
    if (!sliders.isEmpty())
      h += QStringLiteral("<p>%1</p>\n").arg(sliders.join(QStringLiteral("; ")));
    if (!examplesFolder.isEmpty()) {
      // The style number is zero-padded to two digits, so style 7 matches "style-07-*.png"; the
      // list is sorted by name and its first file is used.
      const QStringList found = examples.entryList(
          {QStringLiteral("style-%1-*.png").arg(style->style, 2, 10, QLatin1Char('0'))},
          QDir::Files, QDir::Name);
      if (!found.isEmpty())
        h += QStringLiteral("<img src=\"%1\" alt=\"\">\n")
                 .arg(QUrl::fromLocalFile(examples.filePath(found.front())).toString());
    }
    h += QStringLiteral("</div>\n");
  }
  h += QStringLiteral("</body></html>\n");
  return h;
}

// The page is rebuilt and the examples folder looked up again on every call; Truncate replaces any
// earlier copy.
QString WriteOfflineHelp() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  // Empty when the platform gives no cache location or the folder cannot be created.
  if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
  const QString path = folder + QStringLiteral("/quillory-help.html");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  const QByteArray bytes = OfflineHelpHtml(ExamplesFolder()).toUtf8();
  // A short write counts as failure and returns empty, even though a partial file stays on disk.
  if (file.write(bytes) != bytes.size()) return {};
  return path;
}

void Aideenligne1Click(QWidget* parent, UserDialogs& dialogs, const HelpSettings& settings) {
  // Shared by the preferred-offline path and the fallback; a failed write is reported through
  // `dialogs` and nothing opens.
  const auto openOffline = [&] {
    const QString path = WriteOfflineHelp();
    if (path.isEmpty()) {
      dialogs.Error(parent, QStringLiteral("The help page could not be written."));
      return;
    }
    OpenWebPage(QUrl::fromLocalFile(path).toString());
  };
  if (settings.preferOffline) {
    openOffline();
    return;
  }
  // Declining the question ends the command with nothing opened.
  if (!dialogs.Confirm(parent, QMessageBox::Question, QString(),
                       QString::fromStdString(UiText(ui::kOnlineHelpQuestion))))
    return;
  const std::string& address = settings.page;
  bool reachable = false;
  // When RunWithProgress returns false the command ends without opening anything.
  if (!RunWithProgress(parent, QString::fromStdString(UiText(ui::kOnlineHelp)),
                       [&](const std::atomic<bool>& cancel) {
                         // Five seconds at most; the progress window's Cancel reaches the request
                         // through `cancel`.
                         reachable = AddressReachable(address, 5, &cancel);
                       }))
    return;
  // The probe result is written on the worker and read here only after RunWithProgress has
  // returned.
  if (reachable)
    OpenWebPage(QString::fromStdString(address));
  else
    openOffline();
}

}  // namespace qy
