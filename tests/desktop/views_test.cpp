// The dual view in the window: zoom by typing, wheel, keys and toolbar; pictures keeping their
// centre and staying bounded; panning both pictures and the glide; the divider; crop; the
// full-screen preview; drawing at a zoom.

#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "desktop/desktop_support.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/resample.h"
#include "qt/qt_raster.h"
#include "support/fixtures.h"
#include "workspace/full_screen_preview.h"
#include "workspace/picture_view.h"
#include "workspace/toolbar.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

// Builds a mouse event at a widget-local point, gives Qt the matching global point through
// mapToGlobal, and delivers it at once with sendEvent, so the handler has run before the test
// checks any state. `button` is the button that changed and `held` is the set still down after the
// event. A release therefore passes Qt::NoButton as `held`, and a drag move passes Qt::NoButton
// with the dragging button held.
void Mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button,
           Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// A press and then a release at the same point, with no move between them, so handlers see a click
// rather than a drag.
void Click(QWidget* w, QPoint local, Qt::MouseButton button = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonPress, local, button, button);
  Mouse(w, QEvent::MouseButtonRelease, local, button, Qt::NoButton);
}

// Sends one key event at once. Keypad keys need Qt::KeypadModifier in `mods`, because the zoom
// tests expect the keypad minus and the plain minus to act differently.
void Key(QWidget* w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(type, key, mods);
  QCoreApplication::sendEvent(w, &e);
}

// The middle of toolbar button `button`'s picture, within the button.
QPoint OnPicture(Toolbar* bar, int button) {
  // Works out the button's centre in toolbar coordinates from ButtonLeft, ButtonTop and
  // kToolbarButtonSize. It then maps that point into the button's own coordinates, because Mouse
  // sends local positions to the button widget itself.
  return bar->Button(button)->mapFrom(bar, QPoint(bar->ButtonLeft(button) + kToolbarButtonSize / 2,
                                                  bar->ButtonTop() + kToolbarButtonSize / 2));
}

// `views` is a reference bound when the fixture is built, so it is only valid while `main` exists.
// The three accessors go back to the controller on each call.
struct ViewDesk : Desktop {
  ViewController& views;
  ViewDesk() : views(main->Views()) {}
  PictureView* Src() { return views.SourceView(); }
  PictureView* Drw() { return views.DrawingView(); }
  Toolbar* Bar() { return views.ToolbarPanel(); }
};

TEST(ZoomControls, TypedZoomAcceptsOnly5To1000) {
  ViewDesk d;
  QLabel* caption = d.views.ZoomCaption();
  QLineEdit* field = d.views.ZoomField();
  EXPECT_EQ(caption->text(), "100 %");
  // Each pair is the typed text and the zoom expected after Return. Entries outside 5..1000 are
  // ignored, so "4" and "1001" leave the starting 100. "x7" comes after "1000" was accepted, so
  // the zoom is still 1000 when it is ignored.
  for (auto [typed, expected] :
       {std::pair{"4", 100}, {"1001", 100}, {"5", 5}, {"1000", 1000}, {"x7", 1000}}) {
    // The caption is clicked again each round, because the Escape at the end of the previous round
    // closed the field.
    Click(caption, {5, 5});
    ASSERT_TRUE(d.views.ZoomFieldShown());
    field->setText(typed);
    Key(field, QEvent::KeyPress, Qt::Key_Return);
    EXPECT_EQ(d.main->Views().Zoom(), expected) << typed;
    // A change of the zoom hides the field; an ignored entry leaves it open.
    EXPECT_EQ(d.views.ZoomFieldShown(), expected == 100 || std::string(typed) == "x7") << typed;
    // Escape closes the field whether or not the entry was taken, so each round starts from the
    // caption.
    Key(field, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_FALSE(d.views.ZoomFieldShown());
  }
  // The caption shows the last accepted entry. The ignored "x7" after it left the caption as it
  // was.
  EXPECT_EQ(caption->text(), "1000 %");
}

TEST(ZoomControls, WheelStepsOfFiveDownToTheMinimum) {
  ViewDesk d;
  d.main->Views().SetZoom(7);
  // A delta of -120 is one notch down. From 7, a step of five would give 2, which is below the
  // minimum, so the zoom stops at 5.
  QWheelEvent down(QPointF(50, 50), QPointF(d.Src()->mapToGlobal(QPoint(50, 50))), QPoint(),
                   QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(d.Src(), &down);
  EXPECT_EQ(d.main->Views().Zoom(), 5);
  // A delta of +240 is two notches up, sent to the drawing view: 5 + 2 * 5 = 15. This shows that
  // both views take the wheel and that each notch counts.
  QWheelEvent up(QPointF(50, 50), QPointF(d.Drw()->mapToGlobal(QPoint(50, 50))), QPoint(),
                 QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(d.Drw(), &up);
  EXPECT_EQ(d.main->Views().Zoom(), 15);
  // With manual brush mode set, the same two notches leave the zoom at 15.
  HostOf(*d.main).flags.manualBrushMode = true;  // the brush takes the wheel
  QCoreApplication::sendEvent(d.Drw(), &up);
  EXPECT_EQ(d.main->Views().Zoom(), 15);
}

TEST(ZoomControls, ToolbarRightClicksAndZoom100AndFit) {
  ViewDesk d;
  d.UseSource(PhotoFixture(120, 90));
  struct Case {
    int button, from, to;
  } cases[] = {{15, 150, 50}, {15, 20, 10}, {15, 14, 14}, {17, 900, 1000}, {17, 950, 950}};
  for (const Case& c : cases) {
    d.main->Views().SetZoom(c.from);
    Click(d.Bar()->Button(c.button), OnPicture(d.Bar(), c.button), Qt::RightButton);
    EXPECT_EQ(d.main->Views().Zoom(), c.to) << c.button << " at " << c.from;
  }
  // Left click on 16: 100 % and centred; right click: fitted, here above 100 %.
  d.main->Views().SetZoom(300);
  Click(d.Bar()->Button(16), OnPicture(d.Bar(), 16));
  EXPECT_EQ(d.main->Views().Zoom(), 100);
  // At 100 % a 120 x 90 picture is centred by integer halves. For example, a view 501 wide gives a
  // left of (501 - 120) / 2 = 190.
  EXPECT_EQ(d.Src()->Position(),
            QPoint((d.Src()->width() - 120) / 2, (d.Src()->height() - 90) / 2));
  Click(d.Bar()->Button(16), OnPicture(d.Bar(), 16), Qt::RightButton);
  // The fit is checked against the wider of the two views. The zoom is the smaller of the width
  // and height ratios in percent; for example, a 480 x 540 view gives min(400, 600) = 400.
  const PictureView* fitView = d.Drw()->width() < d.Src()->width() ? d.Src() : d.Drw();
  EXPECT_EQ(d.main->Views().Zoom(),
            std::min(fitView->width() * 100 / 120, fitView->height() * 100 / 90));
  EXPECT_GT(d.main->Views().Zoom(), 100);
  // Nothing while Busy.
  HostOf(*d.main).flags.busy = true;
  // While Busy, the left click that gave 100 above is ignored, so the fitted zoom stays.
  Click(d.Bar()->Button(16), OnPicture(d.Bar(), 16));
  EXPECT_NE(d.main->Views().Zoom(), 100);
  HostOf(*d.main).flags.busy = false;
}

TEST(ZoomControls, AShortClickOnAZoomButtonIsExactlyOneStep) {
  // A click used to run the animation for as long as the button was down, so a 0.1 s click
  // zoomed by a random amount. A release before the hold delay ends is exactly one step, and
  // neither the hold nor the animation goes on after it.
  ViewDesk d;
  // The timers are looked up by object name, so renaming them in the window breaks this test.
  QTimer* hold = d.main->findChild<QTimer*>("ZoomHoldTimer");
  QTimer* animation = d.main->findChild<QTimer*>("ZoomTimer");
  ASSERT_TRUE(hold && animation);
  for (int button : {17, 15}) {
    d.main->Views().SetZoom(100);
    Mouse(d.Bar()->Button(button), QEvent::MouseButtonPress, OnPicture(d.Bar(), button),
          Qt::LeftButton, Qt::LeftButton);
    // A press only starts the hold timer. The zoom does not change until the release, or until the
    // hold delay ends.
    EXPECT_TRUE(hold->isActive());
    EXPECT_EQ(d.main->Views().Zoom(), 100) << "pressed, not yet released: " << button;
    Mouse(d.Bar()->Button(button), QEvent::MouseButtonRelease, OnPicture(d.Bar(), button),
          Qt::LeftButton, Qt::NoButton);
    // A release before the delay applies exactly one step, in the direction of the button, and
    // both timers must be stopped afterwards.
    EXPECT_EQ(d.main->Views().Zoom(), button == 17 ? ZoomInStep(100) : ZoomOutStep(100)) << button;
    EXPECT_FALSE(hold->isActive());
    EXPECT_FALSE(animation->isActive());
    EXPECT_EQ(d.views.AnimationDirection(), ZoomDirection::None);
  }
}

TEST(ZoomControls, HeldButtonsAndKeypadKeysAnimate) {
  ViewDesk d;
  QTimer* animation = d.main->findChild<QTimer*>("ZoomTimer");
  ASSERT_NE(animation, nullptr);
  d.main->Views().SetZoom(100);
  Mouse(d.Bar()->Button(17), QEvent::MouseButtonPress, OnPicture(d.Bar(), 17), Qt::LeftButton,
        Qt::LeftButton);
  // Held past the hold delay, the animation starts and zooms in.
  ASSERT_TRUE(RunLoopUntil([&] { return d.main->Views().Zoom() > 110; }, 10000));
  EXPECT_EQ(d.views.AnimationDirection(), ZoomDirection::In);
  Mouse(d.Bar()->Button(17), QEvent::MouseButtonRelease, OnPicture(d.Bar(), 17), Qt::LeftButton,
        Qt::NoButton);
  // The zoom is recorded after the release. processEvents then delivers any timer event still
  // queued, and the zoom must not change from it.
  const int afterHold = d.main->Views().Zoom();
  EXPECT_FALSE(animation->isActive());  // released: the animation stopped
  QCoreApplication::processEvents();
  EXPECT_EQ(d.main->Views().Zoom(), afterHold);
  EXPECT_EQ(d.views.AnimationDirection(), ZoomDirection::None);

  Key(d.Src(), QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(d.views.AnimationDirection(), ZoomDirection::Out);
  // While keypad minus is held, a keypad plus press keeps the direction Out.
  Key(d.Src(), QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);  // a key is held: ignored
  EXPECT_EQ(d.views.AnimationDirection(), ZoomDirection::Out);
  EXPECT_TRUE(RunLoopUntil([&] { return d.main->Views().Zoom() < afterHold; }, 10000));
  Key(d.Src(), QEvent::KeyRelease, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_FALSE(animation->isActive());
  EXPECT_EQ(d.views.AnimationDirection(), ZoomDirection::None);
  // The plain minus key (not on the keypad) does not zoom; nor do the keys while Busy.
  Key(d.Src(), QEvent::KeyPress, Qt::Key_Minus);
  EXPECT_EQ(d.views.AnimationDirection(), ZoomDirection::None);
  HostOf(*d.main).flags.busy = true;
  Key(d.Src(), QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(d.views.AnimationDirection(), ZoomDirection::None);
  // The release is sent while Busy, so no key is still counted as held when Busy is cleared.
  Key(d.Src(), QEvent::KeyRelease, Qt::Key_Plus, Qt::KeypadModifier);
  HostOf(*d.main).flags.busy = false;
}

TEST(ViewPositions, ZoomKeepsTheCentreAndBoundsThePictures) {
  ViewDesk d;
  // The drawing is set to half the source's size, so at every zoom its display size is half the
  // source's; at 150 % that is 300 x 225.
  d.main->Pictures().source = PhotoFixture(400, 300);
  d.main->Pictures().drawing = PhotoFixture(200, 150);
  UpdateNaturalSizes(d.main->Pictures(), HostOf(*d.main));
  d.main->ShowPictures();
  d.main->Views().SetZoom(100);
  d.main->Views().CenterImages();
  PictureView* s = d.Src();
  const QPoint before = s->Position();
  d.main->Views().SetZoom(150);  // 600 x 450, still inside a view of about 490 x 540? not in width
  EXPECT_EQ(s->DisplaySize(), QSize(600, 450));
  EXPECT_EQ(d.Drw()->DisplaySize(), QSize(300, 225));
  // Going from 100 % to 150 % grows the source by 200 x 150. To keep the centre in place, the
  // position moves left by half of that, 100, and up by 75, and BoundedPosition then clamps it to
  // the view.
  const int keptX = before.x() - 100, keptY = before.y() - 75;
  EXPECT_EQ(s->Position().x(), BoundedPosition(keptX, s->width(), 600));
  EXPECT_EQ(s->Position().y(), BoundedPosition(keptY, s->height(), 450));
  // A picture larger than its view always covers it; a smaller one lies inside.
  d.main->Views().SetZoom(400);
  for (PictureView* v : {d.Src(), d.Drw()}) {
    const QRect r = v->PictureRect();
    // QRect::right() is inclusive, so a picture covers its view when right >= width - 1.
    if (r.width() >= v->width()) {
      EXPECT_LE(r.left(), 0);
      EXPECT_GE(r.right(), v->width() - 1);
    } else {
      EXPECT_GE(r.left(), 0);
      EXPECT_LE(r.right(), v->width() - 1);
    }
  }
}

TEST(Panning, BothPicturesMoveTogetherAndFlingsGlide) {
  ViewDesk d;
  d.UseSource(PhotoFixture(400, 300));
  struct Case {
    bool onSource;
    QPoint lastStep;
    bool glides;
  } cases[] = {{false, {4, 4}, true},  {true, {4, 4}, false},  {true, {6, -6}, true},
               {false, {3, 9}, false}, {true, {30, 0}, false}, {false, {0, 30}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.onSource ? "source " : "drawing ") << c.lastStep.x()
                                    << "," << c.lastStep.y());
    // The zoom and centring are reset for each case, so every case starts from the same positions.
    d.main->Views().SetZoom(400);  // 1600 x 1200: both pictures larger than their views
    d.main->Views().CenterImages();
    PictureView* v = c.onSource ? d.Src() : d.Drw();
    const QPoint startS = d.Src()->Position(), startD = d.Drw()->Position();
    QPoint at(v->width() / 2, v->height() / 2);
    Mouse(v, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(d.views.PanActive());
    at += QPoint(-40, -25);
    Mouse(v, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    // A drag on either view moves both pictures by the same offset.
    EXPECT_EQ(d.Src()->Position(), startS + QPoint(-40, -25));
    EXPECT_EQ(d.Drw()->Position(), startD + QPoint(-40, -25));
    at += c.lastStep;
    Mouse(v, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    // The velocity reads as twice the last step; for example, (4, 4) gives (8, 8).
    EXPECT_EQ(d.views.Velocity(), 2 * c.lastStep);
    Mouse(v, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(d.views.PanActive());
    EXPECT_EQ(d.views.Gliding(), c.glides);
    if (c.glides) {
      const QPoint released = d.Src()->Position();
      EXPECT_TRUE(RunLoopUntil([&] { return !d.views.Gliding(); }, 5000));
      EXPECT_NE(d.Src()->Position(), released);
      // Over the whole drag and glide, both pictures have moved by the same total.
      EXPECT_EQ(d.Src()->Position() - startS, d.Drw()->Position() - startD);
    }
    // Any glide is stopped, so it cannot move the pictures after the next case records its start
    // positions.
    d.views.StopGlide();
  }
}

TEST(Panning, PanningNeverLeavesTheViewUncovered) {
  ViewDesk d;
  d.UseSource(PhotoFixture(400, 300));
  d.main->Views().SetZoom(400);
  d.main->Views().CenterImages();
  PictureView* v = d.Src();
  Mouse(v, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  // A drag of 2900 pixels down and right would pull the 1600 x 1200 picture's corner far into the
  // view. The position is clamped to (0, 0), so the picture still covers the view.
  Mouse(v, QEvent::MouseMove, {3000, 3000}, Qt::NoButton, Qt::LeftButton);
  Mouse(v, QEvent::MouseButtonRelease, {3000, 3000}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(v->Position(), QPoint(0, 0));
  d.views.StopGlide();
}

TEST(Divider, DragMovesItAndDoubleClickCentresIt) {
  ViewDesk d;
  auto* grip = d.main->findChild<QWidget*>("Divider");
  ASSERT_NE(grip, nullptr);
  const int w = d.views.Centre()->width();
  const int left = grip->x();
  Mouse(grip, QEvent::MouseButtonPress, {4, 50}, Qt::LeftButton, Qt::LeftButton);
  Mouse(grip, QEvent::MouseMove, {-116, 50}, Qt::NoButton, Qt::LeftButton);
  Mouse(grip, QEvent::MouseButtonRelease, {-116, 50}, Qt::LeftButton, Qt::NoButton);
  // The grip moves 120 pixels left, to left - 120. Since grip x = w / 2 - offset - 4, the offset
  // is w / 2 - left + 116.
  EXPECT_EQ(d.views.DividerOffset(), w / 2 - left + 116);
  EXPECT_EQ(grip->x(), w / 2 - d.views.DividerOffset() - 4);
  // The source view ends 3 pixels before the grip's left edge.
  EXPECT_EQ(d.Src()->width(), w / 2 - d.views.DividerOffset() - 7);
  // A double-click and its release put it back in the middle.
  Mouse(grip, QEvent::MouseButtonPress, {4, 50}, Qt::LeftButton, Qt::LeftButton);
  Mouse(grip, QEvent::MouseButtonRelease, {4, 50}, Qt::LeftButton, Qt::NoButton);
  Mouse(grip, QEvent::MouseButtonDblClick, {4, 50}, Qt::LeftButton, Qt::LeftButton);
  // The release after the double-click comes at another x, yet the divider stays centred rather
  // than being dragged.
  Mouse(grip, QEvent::MouseButtonRelease, {70, 50}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(d.views.DividerOffset(), 0);
  // Never closer than 10 pixels to either side.
  d.views.SetDividerOffset(5000);
  EXPECT_EQ(d.views.DividerOffset(), w / 2 - 10);
}

// Drags a crop on `view` from `from` to `to` (view positions) and answers the question.
void Crop(ViewDesk& d, PictureView* view, QPoint from, QPoint to, bool answer) {
  // Sets the single answer that the dialog stub will give to the crop question.
  d.dialogs->confirmAnswers = {answer};
  Click(d.Bar()->Button(7), OnPicture(d.Bar(), 7));
  ASSERT_TRUE(d.views.CropMode());
  d.main->Render().OnIdle();  // the idle handler leaves Busy to the crop
  // Crop mode holds Busy until the drag ends, when the check below finds it cleared.
  EXPECT_TRUE(d.main->Render().IsBusy());
  Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  // A move to the midpoint comes between the press and the release, so the drag is not seen as a
  // bare click.
  Mouse(view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  Mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(d.views.CropMode());
  EXPECT_FALSE(d.main->Render().IsBusy());
  EXPECT_EQ(d.dialogs->lastConfirmText, "Do you wish to crop the image?");
}

// Copies the w x h block whose top-left corner is at (left, top), one row at a time. The block
// must lie inside r.
Raster Block(const Raster& r, int left, int top, int w, int h) {
  Raster out(w, h);
  for (int y = 0; y < h; ++y) std::copy_n(r.Row(top + y) + left, w, out.Row(y));
  return out;
}

TEST(Crop, BeyondTheRightEdgeKeepsWidthMinusOneColumns) {
  ViewDesk d;
  const Raster photo = PhotoFixture(320, 240);
  d.UseSource(photo);
  d.main->Pictures().drawing = Uniform(320, 240, RGB(10, 200, 30));
  d.main->ShowPictures();
  d.main->Views().SetZoom(100);
  d.main->Views().CenterImages();
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  const QPoint p = d.Src()->Position();
  // The drag runs from row 20 to row 120, which gives a height of 101. It runs 1000 pixels right,
  // past the 320-wide picture, and the width comes out as 319 columns.
  Crop(d, d.Src(), p + QPoint(0, 20), p + QPoint(1000, 120), true);
  EXPECT_EQ(d.main->Pictures().source, Block(photo, 0, 20, 319, 101));
  EXPECT_EQ(HostOf(*d.main).shared.sourceWidth, 319);
  EXPECT_EQ(HostOf(*d.main).shared.sourceHeight, 101);
  // Cropping the source leaves the drawing as it was and adds one history entry, of kind Source.
  EXPECT_EQ(d.main->Pictures().drawing, Uniform(320, 240, RGB(10, 200, 30)));
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 1);
  EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 1), HistoryKind::Source);
  EXPECT_EQ(d.main->Views().Zoom(), 100);
  EXPECT_EQ(d.Src()->DisplaySize(), QSize(319, 101));
}

TEST(Crop, TheDrawingAtAZoomLeavesTheSource) {
  ViewDesk d;
  const Raster photo = PhotoFixture(320, 240);
  d.UseSource(photo);
  d.main->Views().SetZoom(50);
  d.main->Views().CenterImages();
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  const QPoint p = d.Drw()->Position();
  // Dragged up and left, at 50 %: from (100, 80) back to (20, 10) in picture pixels.
  Crop(d, d.Drw(), p + QPoint(50, 40), p + QPoint(10, 5), true);
  EXPECT_EQ(d.main->Pictures().drawing, Block(photo, 20, 10, 80, 70));
  EXPECT_EQ(d.main->Pictures().source, photo);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 1);
  EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 1), HistoryKind::Drawing);
  EXPECT_EQ(d.main->Views().Zoom(), 50);  // the zoom comes back
  EXPECT_EQ(d.Drw()->DisplaySize(), QSize(40, 35));
}

TEST(Crop, CancelChangesNothing) {
  ViewDesk d;
  const Raster photo = PhotoFixture(320, 240);
  d.UseSource(photo);
  d.main->Views().SetZoom(100);
  d.main->Views().CenterImages();
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  const QPoint p = d.Src()->Position();
  // Answering no keeps both the source and the history position unchanged.
  Crop(d, d.Src(), p + QPoint(10, 10), p + QPoint(100, 100), false);
  EXPECT_EQ(d.main->Pictures().source, photo);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries);
}

TEST(FullScreen, DoubleClickShowsTheResampledSharpenedPicture) {
  ViewDesk d;
  const Raster photo = PhotoFixture(300, 200);
  d.UseSource(photo);
  d.main->Views().SetZoom(100);
  d.main->Views().CenterImages();
  const QPoint p = d.Src()->Position() + QPoint(20, 20);
  Mouse(d.Src(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  FullScreenPreview* fs = d.views.FullScreen();
  ASSERT_TRUE(fs->isVisible());
  EXPECT_EQ(fs->objectName(), "TForm7");
  EXPECT_TRUE(d.views.FullScreenShown());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The preview rectangle comes from FullScreenPlacement for the primary screen. The expected
  // image is the source smoothly resized to that rectangle and then sharpened, and the two are
  // compared by checksum.
  const Rect place = FullScreenPlacement(screen.width(), screen.height(), 300, 200);
  EXPECT_EQ(fs->PictureRect(), QRect(place.left, place.top, place.Width(), place.Height()));
  Raster expected(place.Width(), place.Height());
  SmoothResize(photo, expected);
  Sharpen(expected);
  EXPECT_EQ(Checksum(FromQImage(fs->Shown())), Checksum(expected));
  // Presses on the source view are ignored until 300 ms after it closed.
  Key(fs, QEvent::KeyPress, Qt::Key_Space);
  EXPECT_FALSE(fs->isVisible());
  Mouse(d.Src(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(d.views.PanActive());
  Mouse(d.Src(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  // Waits up to 2000 for FullScreenShown to clear, which is well past the 300 ms block.
  EXPECT_TRUE(RunLoopUntil([&] { return !d.views.FullScreenShown(); }, 2000));
  // Not while Busy; the drawing not in manual brush mode.
  HostOf(*d.main).flags.busy = true;
  Mouse(d.Src(), QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(fs->isVisible());
  HostOf(*d.main).flags.busy = false;
  HostOf(*d.main).flags.manualBrushMode = true;
  // A double-click on the drawing in manual brush mode does not open the preview.
  Mouse(d.Drw(), QEvent::MouseButtonDblClick, d.Drw()->Position() + QPoint(5, 5), Qt::LeftButton,
        Qt::LeftButton);
  EXPECT_FALSE(fs->isVisible());
  HostOf(*d.main).flags.manualBrushMode = false;
}

// The view as painted shows the picture where it says it is, at every zoom: the painted pixel
// under a picture position matches the picture there (smoothly scaled, so within a tolerance on
// a smooth test picture).
TEST(Painting, PictureDrawnAtTheZoomWhereItIs) {
  ViewDesk d;
  // Red follows the column and blue follows the row, with green fixed at 90. This lets the colour
  // of a painted pixel be traced back to the picture position it came from.
  Raster gradient(1600, 1200);
  for (int y = 0; y < gradient.Height(); ++y)
    for (int x = 0; x < gradient.Width(); ++x)
      gradient.Row(y)[x] = Bgr{static_cast<std::uint8_t>(y * 255 / 1199), 90,
                               static_cast<std::uint8_t>(x * 255 / 1599)};
  d.UseSource(gradient);
  for (int zoom : {7, 20, 45, 100, 250, 1000}) {
    SCOPED_TRACE(zoom);
    d.main->Views().SetZoom(zoom);
    d.main->Views().CenterImages();
    // The first pass checks the image as drawn straight after the zoom change. The second pass
    // runs after Settling has cleared, and checks the settled copy.
    for (int settle = 0; settle < 2; ++settle) {  // drawn at once, then from the settled copy
      const QImage shown = d.Src()->Rendered();
      const QRect r = d.Src()->PictureRect();
      for (QPoint at : {QPoint(d.Src()->width() / 2, d.Src()->height() / 2),
                        QPoint(d.Src()->width() / 3, d.Src()->height() / 4)}) {
        // Points outside the picture are skipped; at the smallest zooms the picture may not reach
        // them.
        if (!r.contains(at)) continue;
        // Maps a view point back to a picture pixel through PictureRect. For example, if r is 800
        // wide, a point 400 right of r.left() gives nx = 400 * 1600 / 800 = 800, which expects red
        // 800 * 255 / 1599 = 127.
        const int nx = (at.x() - r.left()) * 1600 / r.width();
        const int ny = (at.y() - r.top()) * 1200 / r.height();
        const QRgb px = shown.pixel(at);
        EXPECT_NEAR(qRed(px), nx * 255 / 1599, 3) << at.x() << "," << at.y();
        EXPECT_NEAR(qBlue(px), ny * 255 / 1199, 3) << at.x() << "," << at.y();
        EXPECT_EQ(qGreen(px), 90);
      }
      ASSERT_TRUE(RunLoopUntil([&] { return !d.Src()->Settling(); }, 10000));
    }
  }
}

}  // namespace
}  // namespace qy::test
