// The script window's picture for the documentation, written by `make screenshots` into the
// folder QUILLORY_SCREENSHOT_DIR names: a short script that chains two styles with a swap.

#include <gtest/gtest.h>
#include <QDir>
#include <QPixmap>
#include <cstdlib>

#include "automation/script_window.h"
#include "desktop/desktop_support.h"
#include "pipeline/styles/catalogue.h"
#include "workspace/actions.h"

namespace qy::test {
namespace {

TEST(Screenshots, ScriptWindow) {
  const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
  ASSERT_TRUE(dir && *dir) << "QUILLORY_SCREENSHOT_DIR names the folder for the pictures";
  Desktop d;
  d.main->Actions().Trigger("window-style-charcoal");
  ScriptWindow* script = InstallScriptWindow(d.main->Parts());
  d.params->ChooseRow(RowOfStyle(1));
  script->AddCurrentEffect();
  script->AddOperationLine(kSwap);
  script->SetCurrentLine(3);
  d.params->ChooseRow(RowOfStyle(5));
  script->AddCurrentEffect();
  script->AddOperationLine(kAutoContrast);
  script->SetCurrentLine(5);
  d.params->ChooseRow(RowOfStyle(17));
  script->AddCurrentEffect();
  script->show();
  RunLoopFor(400);
  EXPECT_TRUE(script->grab().save(QDir(dir).filePath("script-window.png")));
}

}  // namespace
}  // namespace qy::test
