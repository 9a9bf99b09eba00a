#pragma once
// The drawing parameters window: the style list, five sliders with captions and read-outs,
// the finishing options, the live 200 x 200 preview and Draw!. It shows a ParametersModel; renders
// and stops are requests to the render controller. `owner` is the window it belongs to and is
// placed beside.

#include <QWidget>
#include <array>
#include <optional>

#include "graphics/core/raster.h"
#include "pipeline/parameters/parameters_model.h"
#include "workspace/settings_file.h"
#include "workspace/theme.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

namespace qy {

class ActionTable;
class RenderController;

// Where the parameters window first appears: beside the main window where the available screen
// has room for it (right, else left), else over the main window's right side just below its
// toolbar, so that neither the toolbar nor the window's own edges are covered.
QPoint ParametersWindowPlace(QRect mainFrame, QSize size, QRect available, int toolbarBottom);

class ParametersWindow : public QWidget {
  Q_OBJECT

 public:
  ParametersWindow(RenderController& render, ActionTable& actions, SettingsValues& settings,
                   QWidget* owner);
  ~ParametersWindow() override;

  ParametersModel& Model() { return model_; }
  int StyleNumber() const { return model_.styleNumber; }
  FinishingOptions Options() const;

  // Shows the window (or brings it forward) as the main window's commands do.
  void ShowWindow();
  // The main window moved, was resized or changed screens: the window follows it unless the
  // user has moved it.
  void OwnerMoved();
  // The source was replaced: the crop goes back to the centre and the preview follows.
  void ResetPreviewCrop();
  // Timer1: to schedule is to set the interval (an equal interval keeps a pending deadline);
  // to postpone adds 100 ms up to `cap`.
  void SchedulePreview(int ms);
  void PostponePreview(int cap);
  int PreviewInterval() const { return previewInterval_; }
  // The preview renderer (Timer1's tick).
  void Timer1Timer();
  const Raster& PreviewPicture() const { return preview_; }

  // Draw! (SpeedButton1, Button6, Go_Button, Timer2).
  void SpeedButton1Click();
  // The batch's tuning step: a note tells what to do with the first of `files` pictures, and a
  // Cancel button shows. Draw! then emits batchTuningAccepted; Cancel, Escape or closing the
  // window emits batchTuningCancelled; either ends the step and hides the window.
  void BeginBatchTuning(int files);
  bool InBatchTuning() const { return tuningFiles_ > 0; }
  // Applies the selected list row (Edit1Change).
  void Edit1Change();
  // A click on list row `row`.
  void ChooseRow(int row);
  void ResetParameters();  // Resetparameters1

  void SetSkin(Skin skin);
  void ApplySettings(const SettingsValues& values);
  void StoreSettings(SettingsValues& values) const;
  void LoadParameterFile(const QString& path);

 signals:
  // Insert: the user switches between the two window styles.
  void skinToggleRequested();
  // "..." of the frame row and of the text row ("Add a frame" and "Add text" are ticked).
  void frameWindowRequested();
  void textWindowRequested();
  // "Manual brush" (Button4): the brush mode is switched on or off.
  void manualBrushRequested();
  void batchTuningAccepted();
  void batchTuningCancelled();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  // Every caption, the style list and the sliders' captions from the current language.
  void RetranslateUi();
  bool StyleBoxKey(QObject* watched, QKeyEvent* key);
  void SyncSliders();
  void UpdateReadout(int n);
  void OnSliderMoved(int n, int value);
  void ToggleList();
  bool PicturesSameSize() const;
  void ShowCrop();
  void SetTextureTile(int n, bool tick);
  void LoadCustomBrush();
  void ResetBrush();
  void UpdateTextureCaption();

  RenderController& render_;
  ActionTable& actions_;
  SettingsValues& settings_;
  QWidget* owner_;
  ParametersModel model_;
  Raster preview_{200, 200};
  int previewInterval_ = 0;
  bool closePending_ = false;
  bool dragging_ = false;
  QPoint lastMouse_;
  bool firstActivation_ = true;
  std::optional<QPoint> placedAt_;  // where PlaceBesideOwner put the window last
  void PlaceBesideOwner();
  std::array<bool, 5> showMax_{};

  QLineEdit* edit1_ = nullptr;
  QToolButton* arrow_ = nullptr;
  QListWidget* list_ = nullptr;
  std::array<QSlider*, 5> sliders_{};
  std::array<QLabel*, 5> captions_{};
  std::array<QLabel*, 5> readouts_{};
  QCheckBox* soften_ = nullptr;       // CheckBox2
  QCheckBox* frame_ = nullptr;        // CheckBox1
  QCheckBox* texture_ = nullptr;      // CheckBox3
  QCheckBox* text_ = nullptr;         // CheckBox4
  QCheckBox* brushFlag_ = nullptr;    // CheckBox5
  QLabel* textureCaption_ = nullptr;  // Label12
  QSpinBox* upDown_ = nullptr;        // UpDown1
  QComboBox* strength_ = nullptr;     // ComboBox2
  QPushButton* loadBrush_ = nullptr;
  QPushButton* resetBrush_ = nullptr;
  QLabel* previewLabel_ = nullptr;  // Image2
  QPushButton* draw_ = nullptr;     // SpeedButton1
  QWidget* tuningPanel_ = nullptr;  // the batch's note and Cancel, shown while tuning
  QLabel* tuningNote_ = nullptr;
  QPushButton* tuningCancel_ = nullptr;
  int tuningFiles_ = 0;  // the pictures of the batch being tuned; 0: no tuning
  void EndBatchTuning(bool accepted);
  QTimer* timer1_ = nullptr;
  QTimer* timer2_ = nullptr;
  Skin skin_ = Skin::Charcoal;
};

}  // namespace qy
