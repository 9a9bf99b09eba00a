#pragma once
// The frame window: how "Add a frame" frames the finished drawing. The five frame styles, the
// margin, the fill and line colours, the frame picture of the realistic and coloured frames
// with the coloured frame's tint, and the triptych's panel distance, with a small live preview.
// Every change goes at once into the finishing settings the render uses and into the settings
// file's values. It opens from the "..." of the frame row in the parameters window (modally
// while the batch window is visible) and stays on top while shown.

#include <QWidget>
#include <array>

#include "graphics/core/raster.h"
#include "pipeline/model/finishing_settings.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

namespace qy {

class CommandWindow;
class ParametersWindow;
class RenderController;
struct SettingsValues;
struct WindowParts;
struct Workspace;

class FrameWindow : public QWidget {
  Q_OBJECT

 public:
  // What the window works with: the main window (the parent, and its dialogs), the pictures
  // (the source of the preview, the finishing's frame), the settings file's values, the render
  // (whether the batch window shows) and the parameters window it stands in for then.
  struct Parts {
    QWidget* owner;
    CommandWindow* window;
    Workspace* pictures;
    SettingsValues* settings;
    const RenderController* render;
    ParametersWindow* parameters;
  };
  explicit FrameWindow(const Parts& parts);

  // Shows the window and brings it to the front; modal while the batch window is visible.
  void Open();
  // The settings as the controls hold them.
  FrameSettings Settings() const;
  // The settings file's frame values into the controls (and the finishing settings).
  void ApplySettings(const SettingsValues& values);
  void StoreSettings(SettingsValues& values) const;
  // The preview timer's tick.
  void DrawPreview();
  const Raster& PreviewPicture() const { return preview_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RetranslateUi();
  // The style list's selection changed: the controls of that style show.
  void StyleChanged();
  // A control changed: the finishing settings follow, the preview comes `ms` later.
  void Changed(int ms);
  void ChooseColour(bool fill);
  void SwapColours();
  void ShowSwatches();
  // The list item of the realistic or coloured frame names its picture number.
  void NameCounterItem(int style);

  CommandWindow& window_;
  Workspace& pictures_;
  SettingsValues& settings_;
  const RenderController& render_;
  ParametersWindow* parameters_;
  TColor fill_ = kBlack;
  TColor line_ = kWhite;
  Raster preview_;
  bool applying_ = false;
  bool reshowParameters_ = false;
  QComboBox* style_ = nullptr;             // ComboBox1
  QSpinBox* margin_ = nullptr;             // UpDown1 with its box Edit1
  QSpinBox* realistic_ = nullptr;          // UpDown2
  QSpinBox* colored_ = nullptr;            // UpDown3
  QSpinBox* distance_ = nullptr;           // UpDown5 with its box Edit2
  std::array<QSlider*, 3> tint_{};         // TrackBar1..3
  std::array<QLabel*, 3> tintCaptions_{};  // the tints' swatches
  std::array<QWidget*, 3> tintRows_{};
  QWidget* distanceRow_ = nullptr;
  QWidget* lineRow_ = nullptr;
  QToolButton* fillSwatch_ = nullptr;  // Shape1
  QToolButton* lineSwatch_ = nullptr;  // Shape2
  QToolButton* swap_ = nullptr;        // Image2
  QLabel* styleCaption_ = nullptr;
  QLabel* marginCaption_ = nullptr;
  QLabel* distanceCaption_ = nullptr;
  QLabel* fillCaption_ = nullptr;
  QLabel* lineCaption_ = nullptr;
  QLabel* image_ = nullptr;    // Image1
  QPushButton* ok_ = nullptr;  // Button1
  QTimer* timer_ = nullptr;    // the preview timer
};

// Creates the window, connects the parameters window's "..." and the settings file to it.
FrameWindow* InstallFrameWindow(const WindowParts& parts);

}  // namespace qy
