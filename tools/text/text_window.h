#pragma once
// The add-text window: one line of text on the drawing, with its font, colour, shadow and one
// of nine anchors or a free position. The text shows live on the drawing while the window is
// open; OK stamps it for good and records the drawing in the history, Cancel gives the drawing
// back exactly as it was. The same settings are what "Add text" stamps on every finished
// drawing. It opens from "Add text" (Ctrl+T, toolbar button 10) when no render runs, and from
// the "..." of the text row in the parameters window; it stays on top while shown.

#include <QWidget>

#include "graphics/core/raster.h"
#include "pipeline/model/text_overlay.h"
#include "qt/text_painter_qt.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace qy {

class ActionTable;
class CommandWindow;
class ParametersWindow;
class RenderController;
class ViewController;
struct SettingsValues;
struct WindowParts;
struct Workspace;

class TextWindow : public QWidget {
  Q_OBJECT

 public:
  // What the window works with: the main window (the parent, and its dialogs, history and
  // views), the pictures (the drawing the text goes on, the finishing's text), the settings
  // file's values, the render (its start and end, Busy, the batch), the drawing view the text
  // is dragged on, the commands whose keys it takes while open, and the parameters window it
  // stands in for while the batch window shows.
  struct Parts {
    QWidget* owner;
    CommandWindow* window;
    Workspace* pictures;
    SettingsValues* settings;
    RenderController* render;
    ViewController* views;
    ActionTable* actions;
    ParametersWindow* parameters;
  };
  explicit TextWindow(const Parts& parts);

  // Opens the window unless a render runs (the "..." opens it modally while the batch window
  // is visible); returns whether it opened.
  bool Open();
  // OK (Button1): the text stamped for good, one history entry.
  void Button1Click();
  const TextSettings& Settings() const { return settings_; }
  // The horizontal and vertical positions (the scroll bars).
  TextPlacement Placement() const;
  // Whether the live text is on the drawing now.
  bool TextShown() const { return textShown_; }
  // The text's box on the drawing, in drawing pixels (the text followed by a space, from its
  // origin).
  QRect TextBox();
  TextPainter& Painter() { return painter_; }

  void ApplySettings(const SettingsValues& values);
  void StoreSettings(SettingsValues& values) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QObject* drawingView_ = nullptr;  // the drawing panel whose mouse drags the text
  void RetranslateUi();
  // The settings changed: the finishing settings and the settings file follow, and the live
  // text is drawn again.
  void Changed();
  // SetPos, EraseText, WriteText: the live text at its place.
  void Redraw();
  void WriteText();
  // Puts back what the live text covers, unless the drawing was replaced meanwhile.
  void EraseText();
  void ChooseFont();
  void ChooseColour();
  void ShowPositionBoxes();
  void TakePositionBox(QLineEdit* box, QScrollBar* bar);
  void SetUserDefined();
  void TakeShortcuts(bool take);
  bool Framed() const;
  // A pointer event on the drawing view: pressing on the text's box drags the text.
  bool DragText(QEvent* event);

  CommandWindow& window_;
  Workspace& pictures_;
  SettingsValues& storedSettings_;
  RenderController& render_;
  ViewController& views_;
  ActionTable& actions_;
  ParametersWindow* parameters_;
  QtTextPainter painter_;
  TextSettings settings_;
  bool activated_ = false;
  bool updating_ = false;
  bool reshowParameters_ = false;
  // The live text: what it covers (saved_ at origin_), and what it drew there (written_), so
  // that a drawing replaced meanwhile (a render, an undo) is never patched with the old one.
  bool textShown_ = false;
  Raster saved_;
  Raster written_;
  QPoint origin_;
  QSize drawingSize_;
  // Dragging the text on the drawing view: the pointer's offset from the text's position.
  bool dragging_ = false;
  QPoint grab_;

  QLabel* textCaption_ = nullptr;
  QLineEdit* text_ = nullptr;         // Edit1
  QPushButton* font_ = nullptr;       // BitBtn1
  QPushButton* colour_ = nullptr;     // BitBtn2
  QComboBox* position_ = nullptr;     // ComboBox1
  QScrollBar* horizontal_ = nullptr;  // ScrollBar1
  QScrollBar* vertical_ = nullptr;    // ScrollBar2
  QLineEdit* xBox_ = nullptr;         // Edit2
  QLineEdit* yBox_ = nullptr;         // Edit3
  QCheckBox* shadow_ = nullptr;       // CheckBox1
  QPushButton* ok_ = nullptr;         // Button1
  QPushButton* cancel_ = nullptr;     // Button3
};

// Creates the window, binds "Add text" and the parameters window's "..." to it, gives the
// finishing stage its text painter and connects the settings file.
TextWindow* InstallTextWindow(const WindowParts& parts);

}  // namespace qy
