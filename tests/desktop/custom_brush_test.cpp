// "Load custom brush" and "Reset brush" of the parameters window: the brush reaches the styles
// through the host's shared values, an unreadable file keeps the brush in use, and the brush's
// folder survives a restart in the settings file.

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "desktop/desktop_support.h"
#include "graphics/io/imagefile.h"
#include "support/fixtures.h"

namespace qy::test {
namespace {

TEST(CustomBrush, LoadFailAndReset) {
  QTemporaryDir dir;
  const QString good = dir.filePath("dab.png");
  WritePngFile(QFile::encodeName(good).toStdString(), Uniform(100, 50, kBlack));
  const QString bad = dir.filePath("broken.png");
  {
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
  }
  Desktop d;
  auto* load = d.params->findChild<QPushButton*>("spSkinButton1");
  auto* reset = d.params->findChild<QPushButton*>("spSkinButton2");
  auto* flag = d.params->findChild<QCheckBox*>("CheckBox5");
  ASSERT_TRUE(load && reset && flag);
  SharedValues& shared = HostOf(*d.main).shared;
  EXPECT_FALSE(shared.useCustomBrush);

  d.dialogs->openAnswers.push_back(good);
  load->click();
  EXPECT_TRUE(shared.useCustomBrush);
  EXPECT_TRUE(flag->isChecked());
  ASSERT_EQ(shared.customBrush.Width(), 142);
  EXPECT_EQ(shared.customBrush.Pixel(21, 46), kBlack);
  EXPECT_EQ(shared.customBrush.Pixel(20, 46), kWhite);
  EXPECT_EQ(QString::fromStdString(d.main->Parts().settings->customBrushFolder), dir.path() + "/");

  // An unreadable file: a message naming it, and the brush in use stays.
  const Raster kept = shared.customBrush;
  d.dialogs->openAnswers.push_back(bad);
  load->click();
  EXPECT_TRUE(d.dialogs->lastError.contains("broken.png")) << d.dialogs->lastError.toStdString();
  EXPECT_EQ(shared.customBrush, kept);
  EXPECT_TRUE(shared.useCustomBrush);

  reset->click();
  EXPECT_FALSE(shared.useCustomBrush);
  EXPECT_FALSE(flag->isChecked());

  // The folder of the brush survives a restart: the next dialog opens there.
  const QString ini = dir.filePath("Quillory.ini");
  ASSERT_TRUE(d.main->WriteSettingsFile(ini));
  Desktop again;
  again.main->ReadSettingsFile(ini);
  again.params->findChild<QPushButton*>("spSkinButton1")->click();
  EXPECT_EQ(again.dialogs->lastOpenDirectory, dir.path() + "/");
  EXPECT_FALSE(HostOf(*again.main).shared.useCustomBrush);
}

}  // namespace
}  // namespace qy::test
