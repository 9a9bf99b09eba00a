#pragma once
// The main window's toolbar: 17 picture buttons of 32 x 32 pixels (1..14 from the left, 15..17
// at the right end) and a 48 x 48 highlight that follows the pointer over them. Every button is
// a QToolButton on its command's QAction from the action table, so a button and the command's
// menu items are enabled together, and the button's hint (the command's caption and key)
// follows the language. The zoom buttons 15..17 keep their mouse to themselves: they report
// presses and releases, so that the view controller tells a click from a hold and a right click
// from a left one.

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QToolButton;

namespace qy {

class ActionTable;
class ToolbarButton;

class Toolbar : public QWidget {
  Q_OBJECT

 public:
  explicit Toolbar(QWidget* parent = nullptr);

  // Puts every command with a toolbar button on its button.
  void ShowCommands(const ActionTable& actions);
  QToolButton* Button(int button) const;
  // The button's hint: its command's caption and key.
  QString Hint(int button) const;
  bool ButtonEnabled(int button) const;
  void SetDark(bool dark);
  // Presses on the command buttons do nothing while this holds (a render is under way).
  void SetPressesRefused(std::function<bool()> refused) { refused_ = std::move(refused); }
  bool PressesRefused() const { return refused_ && refused_(); }
  // The button under the highlight, 0 when it is hidden.
  int Highlighted() const { return highlighted_; }
  void Highlight(int button);
  void HideHighlight() { Highlight(0); }
  // Top of the pictures within the toolbar.
  int ButtonTop() const;
  // Left edge of a button's picture: from the left end, or mirrored from the right end when the
  // language is written right to left.
  int ButtonLeft(int button) const;

 signals:
  // A mouse press and its release on a zoom button (15..17).
  void zoomButtonPressed(int button, Qt::MouseButton mouseButton);
  void zoomButtonReleased(int button, Qt::MouseButton mouseButton);
  void pointerMoved(QPoint local);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void PlaceButtons();

  std::array<ToolbarButton*, 18> buttons_{};
  QImage highlight_;
  int highlighted_ = 0;
  bool dark_ = true;
  std::function<bool()> refused_;
};

}  // namespace qy
