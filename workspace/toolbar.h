#pragma once
// The main window's toolbar: 17 buttons of 32 x 32 pixels (1..14 from the left, 15..17 at the
// right end) and a 48 x 48 highlight that follows the pointer over them and takes the clicks.
// It only reports presses and releases by button number; the view controller runs the
// commands.

#include <QImage>
#include <QWidget>
#include <array>

namespace qy {

class Toolbar : public QWidget {
  Q_OBJECT

 public:
  explicit Toolbar(QWidget* parent = nullptr);

  void SetHint(int button, const QString& hint);
  const QString& Hint(int button) const { return hints_.at(static_cast<std::size_t>(button)); }
  // Undo (5) and redo (6) show their greyed picture when disabled.
  void SetButtonEnabled(int button, bool enabled);
  bool ButtonEnabled(int button) const;
  void SetDark(bool dark);
  // The button under the highlight, 0 when it is hidden.
  int Highlighted() const { return highlighted_; }
  void HideHighlight();
  // Top of the buttons within the toolbar.
  int ButtonTop() const;
  // Left edge of a button: from the left end, or mirrored from the right end when the
  // language is written right to left.
  int ButtonLeft(int button) const;

 signals:
  void buttonPressed(int button, Qt::MouseButton mouseButton);
  void buttonReleased(int button, Qt::MouseButton mouseButton);
  void pointerMoved(QPoint local);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int ButtonUnder(QPoint local) const;
  void Highlight(int button);

  std::array<QImage, 18> pictures_;
  std::array<QImage, 18> greyed_;
  std::array<QString, 18> hints_;
  std::array<bool, 18> enabled_{};
  QImage highlight_;
  int highlighted_ = 0;
  int pressed_ = 0;
  bool dark_ = true;
};

}  // namespace qy
