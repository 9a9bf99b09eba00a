// The desktop icons in data/icons are what the picture generator draws from the program icon
// today: a changed icon drawing without `make pictures` fails here.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kData = QStringLiteral(QUILLORY_DATA_DIR);

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The largest difference of one channel between two pictures of the same size (-1: sizes
// differ or a picture is unreadable).
int LargestDifference(const QImage& a, const QImage& b) {
  if (a.isNull() || b.isNull() || a.size() != b.size()) return -1;
  const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
  const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
  int largest = 0;
  for (int row = 0; row < x.height(); ++row) {
    const uchar* p = x.constScanLine(row);
    const uchar* q = y.constScanLine(row);
    for (int i = 0; i < x.width() * 4; ++i) largest = std::max(largest, std::abs(p[i] - q[i]));
  }
  return largest;
}

TEST(DesktopIcons, CommittedIconsAreWhatTheGeneratorDraws) {
  QStringList names;
  for (const QString& name : QDir(kData + "/icons").entryList(QDir::Files))
    names << "icons/" + name;
  ASSERT_GE(names.size(), 10) << "hicolor sizes 16..512 and the scalable icon";
  names << "program-icon.png";

  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  QProcess datagen;
  datagen.start(QStringLiteral(QUILLORY_DATAGEN), QStringList{out.path()} + names);
  ASSERT_TRUE(datagen.waitForFinished(120000));
  ASSERT_EQ(datagen.exitCode(), 0) << datagen.readAllStandardError().toStdString();

  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString drawn = out.path() + "/" + name, committed = kData + "/" + name;
    if (name.endsWith(".svg")) {
      EXPECT_EQ(ReadBytes(drawn), ReadBytes(committed));
    } else {
      // Antialiased edges may round one step apart on another processor's drawing code.
      const int difference = LargestDifference(QImage(drawn), QImage(committed));
      EXPECT_GE(difference, 0) << "unreadable, or another size";
      EXPECT_LE(difference, 2);
    }
  }
}

}  // namespace
