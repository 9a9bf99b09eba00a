// --max on the command line: the same render as the window's MAX (a double-click on the
// slider's read-out), and a usage error for a style without one.

#include <gtest/gtest.h>
#include <QLabel>
#include <QMouseEvent>

#include "graphics/core/random.h"
#include "graphics/io/imagefile.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "tools/tool_support.h"
#include "workspace/render_controller.h"

namespace qy::test {
namespace {

constexpr int kBrushstrokesRow = 17;  // the list row of style 15

TEST(MaxOption, EqualsTheWindowsMaxRender) {
  Desktop d;
  const Raster photo = PhotoFixture(64, 48);
  d.UseSource(photo);
  d.params->ChooseRow(kBrushstrokesRow);
  ASSERT_EQ(d.params->StyleNumber(), 15);
  QLabel* readout = d.params->findChild<QLabel*>("Label7");  // the read-out of slider 3
  QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(3, 3), readout->mapToGlobal(QPointF(3, 3)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(readout, &click);
  EXPECT_EQ(readout->text(), "MAX");
  EXPECT_EQ(d.params->Model().Param(3), 100);
  HostOf(*d.main).flags.stopRequested = false;
  RandSeed = 4321;
  d.main->Render().Timer1Timer();

  const QString input = OutputPath("max-in.png"), output = OutputPath("max-out.png");
  WritePngFile(input.toStdString(), photo);
  QString errors;
  ASSERT_EQ(RunQuillory({"render", input, "-o", output, "--style", "15", "--max", "--seed", "4321"},
                        &errors),
            0)
      << errors.toStdString();
  EXPECT_EQ(d.main->Pictures().drawing, ReadImageFile(output.toStdString()).raster);

  // MAX is more than the slider at its maximum: the style draws three times as many strokes.
  std::array<int, 5> p = StyleCatalogue()[15].Defaults();
  p[2] = 100;
  const QString plain = OutputPath("max-plain.png");
  ASSERT_EQ(
      RunQuillory({"render", input, "-o", plain, "--style", "15", "--seed", "4321", "--params",
                   QString("%1,%2,%3,%4,%5").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]).arg(p[4])}),
      0);
  EXPECT_NE(ReadImageFile(plain.toStdString()).raster, d.main->Pictures().drawing);

  // The batch takes it too, and a style without MAX refuses it before any work.
  EXPECT_EQ(RunQuillory({"render", input, "-o", output, "--style", "10", "--max"}, &errors), 2);
  EXPECT_TRUE(errors.contains("--max")) << errors.toStdString();
  EXPECT_TRUE(errors.contains("15, 22, 25")) << errors.toStdString();
  EXPECT_EQ(RunQuillory({"batch", "--style", "3", "--max", "-o", OutputPath("max-batch"), input},
                        &errors),
            2);
}

}  // namespace
}  // namespace qy::test
