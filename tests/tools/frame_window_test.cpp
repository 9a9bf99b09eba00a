// The frame window: every frame style chosen through its controls renders as the same frame
// asked for on the command line; the controls of each style; the settings file; the preview.

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "graphics/core/random.h"
#include "graphics/io/imagefile.h"
#include "qt/qt_raster.h"
#include "support/fixtures.h"
#include "tools/frames/frame_preview.h"
#include "tools/frames/frame_window.h"
#include "tools/tool_support.h"
#include "workspace/render_controller.h"

namespace qy::test {
namespace {

// The list row of style 10, a quick one; it draws random numbers, so both renders start the
// generator at the same seed.
constexpr int kColouredSquaresRow = 20;
constexpr std::uint32_t kSeed = 2024;

// A ToolDesktop with the frame window installed into the main window's parts. The member
// initialiser runs after the base is built, so main already exists here.
struct FrameDesktop : ToolDesktop {
  FrameWindow* window = InstallFrameWindow(main->Parts());

  template <typename T>
  T* Control(const char* name) {
    // The failure is recorded with the control's name, but the test goes on and the caller
    // receives null.
    T* c = window->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // "..." of the frame row ticks "Add a frame" and opens the window.
  void OpenFromParameters() {
    // A failed ASSERT in this void helper only returns from the helper; the calling test keeps
    // running.
    params->findChild<QPushButton*>("Button2")->click();
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(params->findChild<QCheckBox*>("CheckBox1")->isChecked());
  }
  Raster RenderColouredSquares() {
    // The row chooses style 10, the same style the command line is given with --style 10.
    params->ChooseRow(kColouredSquaresRow);
    // Clears any stop request left on the host, so the render is not stopped.
    HostOf(*main).flags.stopRequested = false;
    // Set just before the render, so its first random number comes from the same generator state
    // as the command-line run given --seed kSeed.
    RandSeed = kSeed;
    // Calls the render controller's timer handler directly instead of waiting on a timer; the
    // result is then read from the drawing.
    main->Render().Timer1Timer();
    return main->Pictures().drawing;
  }
};

// One style's choices, applied through the window's controls, together with the matching
// command-line flags. Only some fields apply to each style: picture to realistic and coloured,
// tint to coloured, distance to triptych, and line to lined.
struct FrameCase {
  const char* name;
  int style;
  int margin;
  int picture;  // the realistic or coloured picture
  int tint[3];
  int distance;
  QColor fill, line;
  QStringList arguments;
};

class FrameThroughWindow : public ::testing::TestWithParam<FrameCase> {};

// The window route and the command-line route get the same photo, style, seed and margin, so their
// results must be identical pixel for pixel.
TEST_P(FrameThroughWindow, EqualsTheCommandLine) {
  const FrameCase& c = GetParam();
  FrameDesktop d;
  const Raster photo = PhotoFixture(120, 90);
  d.UseSource(photo);
  d.OpenFromParameters();

  // The style constants double as the combo box's row indices.
  d.Control<QComboBox>("ComboBox1")->setCurrentIndex(c.style);
  // Typed rather than set, so the box's own edit handling takes the value as a user's would.
  TypeInto(d.Control<QLineEdit>("Edit1"), QString::number(c.margin));
  if (c.style == kRealisticFrame) d.Control<QSpinBox>("UpDown2")->setValue(c.picture);
  if (c.style == kColoredFrame) {
    d.Control<QSpinBox>("UpDown3")->setValue(c.picture);
    for (int i = 0; i < 3; ++i)
      d.Control<QSlider>(QString("TrackBar%1").arg(i + 1).toUtf8().constData())
          ->setValue(c.tint[i]);
  }
  if (c.style == kTriptychFrame)
    TypeInto(d.Control<QLineEdit>("Edit2"), QString::number(c.distance));
  // Queues the answer the colour dialog gives; each click on a colour shape takes the next queued
  // colour.
  d.tools->colours = {c.fill};
  d.Control<QToolButton>("Shape1")->click();
  if (c.style == kLinedFrame) {
    // The swap button exchanges the two colours; the line colour is chosen after it.
    d.Control<QToolButton>("Image2")->click();
    // Worked through the lined case: the fill is navy, and after the swap the line colour is navy
    // too; then Shape1 gets navy again and Shape2 gets cream.
    EXPECT_EQ(d.window->Settings().lineColour, FromQColor(c.fill));
    d.tools->colours = {c.fill, c.line};
    d.Control<QToolButton>("Shape1")->click();
    d.Control<QToolButton>("Shape2")->click();
  }
  // Button1 is OK; it closes the window and keeps the choices for the render.
  d.Control<QPushButton>("Button1")->click();
  EXPECT_FALSE(d.window->isVisible());
  const Raster framed = d.RenderColouredSquares();

  // Named per case, so the parameterised cases never overwrite each other's files.
  const QString input = OutputPath(QString("frame-%1-in.png").arg(c.name));
  const QString output = OutputPath(QString("frame-%1-out.png").arg(c.name));
  WritePngFile(input.toStdString(), photo);
  QString errors;
  // The exit code must be 0; any error text is printed with the failure. The case's own flags are
  // appended after the shared ones.
  ASSERT_EQ(RunQuillory(QStringList{"render", input, "-o", output, "--style", "10", "--seed",
                                    QString::number(kSeed), "--margin", QString::number(c.margin)} +
                            c.arguments,
                        &errors),
            0)
      << errors.toStdString();
  EXPECT_EQ(framed, ReadImageFile(output.toStdString()).raster);
}

// Formats a colour as the command line's r,g,b text, for example kCream gives "250,240,200".
QString Rgb(const QColor& c) {
  return QString("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

const QColor kCream(250, 240, 200), kNavy(20, 30, 90);

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameThroughWindow,
    ::testing::Values(
        FrameCase{"simple",
                  kSimpleFrame,
                  40,
                  1,
                  {0, 0, 0},
                  75,
                  kCream,
                  kWhite,
                  {"--frame", "simple", "--fill-color", Rgb(kCream)}},
        FrameCase{"lined",
                  kLinedFrame,
                  31,
                  1,
                  {0, 0, 0},
                  75,
                  kNavy,
                  kCream,
                  {"--frame", "lined", "--fill-color", Rgb(kNavy), "--line-color", Rgb(kCream)}},
        FrameCase{"realistic",
                  kRealisticFrame,
                  20,
                  7,
                  {0, 0, 0},
                  75,
                  kNavy,
                  kWhite,
                  {"--frame", "realistic", "--frame-picture", "7", "--fill-color", Rgb(kNavy)}},
        FrameCase{"coloured",
                  kColoredFrame,
                  0,
                  3,
                  {120, -40, 255},
                  75,
                  kCream,
                  kWhite,
                  {"--frame", "coloured", "--frame-picture", "3", "--tint", "120,-40,255",
                   "--fill-color", Rgb(kCream)}},
        FrameCase{"triptych",
                  kTriptychFrame,
                  60,
                  1,
                  {0, 0, 0},
                  12,
                  kNavy,
                  kWhite,
                  {"--frame", "triptych", "--panel-distance", "12", "--fill-color", Rgb(kNavy)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening the window shows the lined style first. Every style change is stored in the picture's
// frame settings at once, and the table lists which controls show for each style.
TEST(FrameWindow, ShowsTheControlsOfTheChosenStyle) {
  FrameDesktop d;
  d.OpenFromParameters();
  EXPECT_EQ(d.window->objectName(), "TForm5");
  QComboBox* style = d.Control<QComboBox>("ComboBox1");
  EXPECT_EQ(style->currentIndex(), kLinedFrame);
  // byStyle is indexed by the style number 0 to 4.
  struct Shown {
    const char* name;
    std::array<bool, 5> byStyle;
  };
  const Shown shown[] = {
      {"Shape1", {true, true, true, true, true}},
      {"Shape2", {false, true, false, false, false}},
      {"Image2", {false, true, false, false, false}},
      {"UpDown2", {false, false, true, false, false}},
      {"UpDown3", {false, false, false, true, false}},
      {"TrackBar2", {false, false, false, true, false}},
      {"UpDown5", {false, false, false, false, true}},
      {"UpDown1", {true, true, true, true, true}},
  };
  for (int s = 0; s < 5; ++s) {
    style->setCurrentIndex(s);
    EXPECT_EQ(d.main->Pictures().finishing.frame.style, s);
    for (const Shown& c : shown)
      EXPECT_EQ(d.window->findChild<QWidget*>(c.name)->isVisible(),
                c.byStyle[static_cast<std::size_t>(s)])
          << c.name << " with style " << s;
  }
  // The realistic frame's list item names its picture once the counter was used.
  style->setCurrentIndex(kRealisticFrame);
  EXPECT_EQ(style->currentText(), "Realistic frame ");
  d.Control<QSpinBox>("UpDown2")->setValue(7);
  // The counter's value is appended after the item's text, which already ends in a space, so two
  // spaces separate them.
  EXPECT_EQ(style->currentText(), "Realistic frame  7");
  EXPECT_EQ(d.main->Pictures().finishing.frame.realisticNumber, 7);

  // Typing in the margin box: a value beyond 1000 is not taken, Enter closes the window.
  QLineEdit* margin = d.Control<QLineEdit>("Edit1");
  // Keystrokes go in one at a time: "2", "20" and "200" are accepted, "2000" would exceed 1000 and
  // is refused, and the last "0" is refused the same way.
  TypeInto(margin, "20000");
  EXPECT_EQ(margin->text(), "200");
  TypeInto(margin, "999");
  // Enter acts as OK: the window closes and the margin is stored.
  PressKey(margin, Qt::Key_Return);
  EXPECT_FALSE(d.window->isVisible());
  EXPECT_EQ(d.main->Pictures().finishing.frame.margin, 999);
  // A cancelled colour dialog keeps the colour.
  d.window->Open();
  // Read before the click, so the check compares against the colour the window already had.
  const TColor fill = d.window->Settings().fillColour;
  d.Control<QToolButton>("Shape1")->click();
  EXPECT_EQ(d.window->Settings().fillColour, fill);
}

// While the batch is shown the window is application-modal and replaces the parameters window,
// which comes back on OK. Otherwise the window stays non-modal but on top.
TEST(FrameWindow, ModalInPlaceOfTheParametersWindowWhileTheBatchIsShown) {
  FrameDesktop d;
  d.params->ShowWindow();
  HostOf(*d.main).flags.batchShown = true;
  d.OpenFromParameters();
  EXPECT_EQ(d.window->windowModality(), Qt::ApplicationModal);
  EXPECT_FALSE(d.params->isVisible());
  d.Control<QPushButton>("Button1")->click();
  EXPECT_TRUE(d.params->isVisible());
  HostOf(*d.main).flags.batchShown = false;
  d.window->Open();
  EXPECT_EQ(d.window->windowModality(), Qt::NonModal);
  EXPECT_TRUE(d.window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(FrameWindow, SettingsFileKeepsEveryChoice) {
  const QString path = OutputPath("frame-settings.ini");
  {
    FrameDesktop d;
    d.window->Open();
    d.Control<QComboBox>("ComboBox1")->setCurrentIndex(kColoredFrame);
    d.Control<QSpinBox>("UpDown3")->setValue(4);
    // Set while the coloured style is chosen: the hidden realistic counter's value is still saved.
    d.Control<QSpinBox>("UpDown2")->setValue(11);
    d.Control<QSlider>("TrackBar1")->setValue(-100);
    d.Control<QSlider>("TrackBar3")->setValue(37);
    d.Control<QSpinBox>("UpDown1")->setValue(222);
    d.Control<QSpinBox>("UpDown5")->setValue(33);
    d.tools->colours = {kCream};
    d.Control<QToolButton>("Shape1")->click();
    ASSERT_TRUE(d.main->WriteSettingsFile(path));
  }
  FrameDesktop d;
  // A fresh desktop starts at the lined style, so the coloured style read below can only come from
  // the file.
  EXPECT_EQ(d.main->Pictures().finishing.frame.style, kLinedFrame);
  d.main->ReadSettingsFile(path);
  const FrameSettings f = d.main->Pictures().finishing.frame;
  EXPECT_EQ(f.style, kColoredFrame);
  EXPECT_EQ(f.coloredNumber, 4);
  EXPECT_EQ(f.realisticNumber, 11);
  EXPECT_EQ(f.tintRed, -100);
  // The green tint and the line colour were never touched, so their stored values are the fresh
  // desktop's.
  EXPECT_EQ(f.tintGreen, 0);
  EXPECT_EQ(f.tintBlue, 37);
  EXPECT_EQ(f.margin, 222);
  EXPECT_EQ(f.panelDistance, 33);
  EXPECT_EQ(f.fillColour, FromQColor(kCream));
  EXPECT_EQ(f.lineColour, kWhite);
  // Reading the file also updates the window's controls, not only the settings.
  EXPECT_EQ(d.Control<QSpinBox>("UpDown3")->value(), 4);
}

// Each style's preview is pinned by a checksum of its pixels, and every preview is 200 pixels
// wide.
TEST(FramePreview, Goldens) {
  const Raster photo = PhotoFixture(90, 70);
  struct Golden {
    FrameSettings frame;
    std::uint64_t checksum;
  };
  FrameSettings simple, lined, realistic, coloured, triptych;
  simple.style = kSimpleFrame;
  simple.fillColour = 0x3366CC;
  // Only the margin is set; style and colours stay at FrameSettings' defaults.
  lined.margin = 60;
  realistic.style = kRealisticFrame;
  realistic.realisticNumber = 9;
  coloured.style = kColoredFrame;
  coloured.coloredNumber = 2;
  coloured.tintRed = 255;
  coloured.tintBlue = -80;
  triptych.style = kTriptychFrame;
  triptych.fillColour = kWhite;
  const Golden goldens[] = {{simple, 4398366026403008996u},
                            {lined, 6679301405052435860u},
                            {realistic, 1688340471145231113u},
                            {coloured, 9330935129240985801u},
                            {triptych, 4012679245614966130u}};
  for (const Golden& g : goldens) {
    const Raster preview = FramePreview(photo, g.frame);
    ASSERT_EQ(preview.Width(), 200);
    EXPECT_EQ(Checksum(preview), g.checksum) << "style " << g.frame.style;
  }
  // The simple frame: half the margin of fill colour along the top, the picture below it.
  const Raster p = FramePreview(photo, simple);
  EXPECT_EQ(p.Pixel(100, 50), 0x3366CCu);
  EXPECT_EQ(p.Pixel(80, 80), photo.Pixel(5, 5));
  // The corner is a fixed grey, not the fill colour.
  EXPECT_EQ(p.Pixel(1, 1), 0x808080u);
  // A one-pixel picture and a thin one still give a preview.
  for (const Raster& tiny : {Uniform(1, 1, kBlack), Uniform(1, 300, kBlack)})
    for (int style = 0; style < 5; ++style) {
      FrameSettings f;
      f.style = style;
      EXPECT_EQ(FramePreview(tiny, f).Width(), 200);
    }
}

}  // namespace
}  // namespace qy::test
