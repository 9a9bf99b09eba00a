// A picture of the main window zoomed in on a large photograph for the documentation, written by
// `make screenshots` into the folder QUILLORY_SCREENSHOT_DIR names. The photograph is the
// built-in sample source enlarged to 24 megapixels; the drawing is rendered from it by the
// window's own render command.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdlib>

#include "desktop/desktop_support.h"
#include "graphics/filters/resample.h"
#include "graphics/io/builtin.h"
#include "graphics/io/imagefile.h"
#include "workspace/actions.h"
#include "workspace/file_commands.h"
#include "workspace/picture_view.h"
#include "workspace/render_controller.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

TEST(Screenshots, MainWindowZoomedInOnALargePhoto) {
  const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
  ASSERT_TRUE(dir && *dir) << "QUILLORY_SCREENSHOT_DIR names the folder for the pictures";
  Desktop d;
  d.main->Actions().Trigger("window-style-charcoal");
  d.main->resize(1280, 760);
  Raster large(5664, 4248);  // 24 MP
  SmoothResize(BuiltinPicture(builtin::kSampleSource), large);
  // Opened from a file as the user would, so that the status line names it.
  QTemporaryDir folder;
  const QString path = folder.filePath("summer-landscape.png");
  WritePngFile(QFile::encodeName(path).toStdString(), large, PngAlpha::Opaque);
  d.main->Parts().files->OpenChosenFile(path);
  d.params->hide();
  HostOf(*d.main).flags.stopRequested = false;
  bool finished = false;
  QObject::connect(&d.main->Render(), &RenderController::renderFinished, [&] { finished = true; });
  d.main->Render().RequestRender(10);
  ASSERT_TRUE(RunLoopUntil([&] { return finished; }, 600000));
  d.main->Views().SetZoom(25);
  d.main->Views().CenterImages();
  // Towards the house on the right of the picture.
  ViewController& views = d.main->Views();
  views.MovePictures(-views.SourceView()->DisplaySize().width() / 5,
                     -views.SourceView()->DisplaySize().height() / 20);
  views.BoundImages();
  RunLoopFor(500);  // the settled, area-averaged copies
  EXPECT_TRUE(d.main->grab().save(QDir(dir).filePath("main-window-zoomed.png")));
}

}  // namespace
}  // namespace qy::test
