// Reading and writing the settings file; the format itself (settings_file.cpp) needs no Qt and
// is built on its own for the fuzzer.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "workspace/settings_file.h"

namespace qy {

std::string SettingsFile::DefaultPath() {
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  return QDir(dir).filePath("Quillory.ini").toStdString();
}

SettingsFile::ReadOutcome SettingsFile::Read(SettingsValues& values) const {
  QFile file(QString::fromStdString(path_));
  if (!file.open(QIODevice::ReadOnly)) return {};
  // A settings file is a few hundred bytes; anything far larger is not ours.
  const QByteArray text = file.read(1 << 20);
  return {true,
          ParseSettings(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                        values)};
}

bool SettingsFile::Write(const SettingsValues& values) const {
  const QString path = QString::fromStdString(path_);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = FormatSettings(values);
  file.write(text.data(), static_cast<qint64>(text.size()));
  return file.commit();
}

}  // namespace qy
