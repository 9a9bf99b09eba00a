// Pictures of the two windows for the documentation, written by `make screenshots` into the
// folder QUILLORY_SCREENSHOT_DIR names.

#include <gtest/gtest.h>
#include <QDir>
#include <QPixmap>
#include <cstdlib>

#include "desktop/desktop_support.h"
#include "i18n/apply_language.h"
#include "workspace/render_controller.h"

namespace qy::test {
namespace {

TEST(Screenshots, MainWindowAfterARenderAndParametersWindow) {
  const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
  ASSERT_TRUE(dir && *dir) << "QUILLORY_SCREENSHOT_DIR names the folder for the pictures";
  Desktop d;
  d.main->SetSkin(Skin::Charcoal);
  d.main->resize(1180, 640);
  d.main->HostRef().flags.stopRequested = false;
  bool finished = false;
  QObject::connect(&d.main->Render(), &RenderController::renderFinished, [&] { finished = true; });
  d.main->Render().RequestRender(10);
  ASSERT_TRUE(RunLoopUntil([&] { return finished; }, 60000));
  d.main->FitZoom();
  RunLoopFor(300);
  EXPECT_TRUE(d.main->grab().save(QDir(dir).filePath("main-window.png")));

  d.params->ShowWindow();
  RunLoopFor(1500);  // the preview follows
  EXPECT_TRUE(d.params->grab().save(QDir(dir).filePath("parameters-window.png")));

  // The same two windows in three languages, one of them right to left.
  for (const char* name : {"German", "Chinese", "Arab"}) {
    const Language& language = *FindLanguage(name);
    ApplyLanguage(language);
    RunLoopFor(300);
    const QString code = QString::fromUtf8(language.code.data(), language.code.size());
    EXPECT_TRUE(d.main->grab().save(QDir(dir).filePath("main-window-" + code + ".png")));
    EXPECT_TRUE(d.params->grab().save(QDir(dir).filePath("parameters-window-" + code + ".png")));
  }
  ApplyLanguage(EnglishLanguage());
}

}  // namespace
}  // namespace qy::test
