// Pictures of the tool windows for the documentation, written by `make screenshots` into
// the folder QUILLORY_SCREENSHOT_DIR names. Each window shows the sample picture's values.

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>
#include <cstdlib>

#include "desktop/desktop_support.h"
#include "tools/brush/brush_window.h"
#include "tools/frames/frame_window.h"
#include "tools/print/print_window.h"
#include "tools/resize/resize_window.h"
#include "tools/retouch/retouch_window.h"
#include "tools/text/text_window.h"
#include "workspace/actions.h"

namespace qy::test {
namespace {

// Opens each tool window in turn, sets a few controls to sample values, grabs it into the
// screenshot folder and closes it before the next window is installed.
TEST(Screenshots, ToolWindows) {
  const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
  ASSERT_TRUE(dir && *dir) << "QUILLORY_SCREENSHOT_DIR names the folder for the pictures";
  Desktop d;
  d.main->Actions().Trigger("window-style-charcoal");
  // The 400 ms loop lets pending paints and timers settle before the grab; closing afterwards
  // keeps the windows from piling up. A failed save marks the test failed but the remaining
  // windows are still taken.
  auto save = [&](QWidget* w, const char* name) {
    RunLoopFor(400);
    EXPECT_TRUE(w->grab().save(QDir(dir).filePath(name)));
    w->close();
  };

  FrameWindow* frames = InstallFrameWindow(d.main->Parts());
  frames->Open();
  // Controls are found by their Qt object names; a wrong name would give a null pointer here.
  frames->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(kColoredFrame);
  frames->findChild<QSlider*>("TrackBar1")->setValue(90);
  frames->findChild<QSlider*>("TrackBar3")->setValue(-60);
  // Redrawn after the sliders change, so the preview shows these values.
  frames->DrawPreview();
  save(frames, "frame-window.png");

  TextWindow* text = InstallTextWindow(d.main->Parts());
  text->Open();
  text->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(kBottomRight);
  save(text, "text-window.png");

  ResizeWindow* resize = InstallResizeWindow(d.main->Parts());
  resize->Open();
  save(resize, "resize-window.png");

  RetouchWindow* retouch = InstallRetouchWindow(d.main->Parts());
  retouch->Open();
  retouch->findChild<QSlider*>("TrackBar1")->setValue(25);
  retouch->findChild<QSlider*>("TrackBar3")->setValue(40);
  // Ticked by hand so the slider values reach the window before the grab instead of waiting on its
  // timer.
  retouch->TimerTick();
  save(retouch, "retouch-window.png");

  BrushWindow* brush = InstallBrushWindow(d.main->Parts());
  // The brush window is opened by its button handler rather than Open.
  brush->Button4Click();
  brush->findChild<QSlider*>("TrackBar1")->setValue(129);
  brush->findChild<QSlider*>("TrackBar2")->setValue(70);
  save(brush, "brush-window.png");

  PrintWindow* print = InstallPrintWindow(d.main->Parts());
  print->Open();
  // click() acts like the user's click, so the window reacts through its usual signals.
  print->findChild<QRadioButton*>("RadioButton1")->click();
  save(print, "print-window.png");
}

}  // namespace
}  // namespace qy::test
