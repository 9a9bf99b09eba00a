// The installed files the desktop reads: the manual page against `quillory --help`, the file
// types, and the desktop entry's associations. They run on the tree that the install_tree
// test installs into a prefix of the build.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>
#include <ostream>

// Readable failure messages for texts.
void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kPrefix = QStringLiteral(QUILLORY_INSTALL_PREFIX);
const QString kAppId = QStringLiteral(QUILLORY_APP_ID);
const QString kParametersType = QStringLiteral("application/x-quillory-parameters");
const QString kScriptType = QStringLiteral("application/x-quillory-script");

QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Output of a program run to its end; empty when it could not start or failed.
QString RunProgram(const QString& program, const QStringList& args, QString* errors = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) return {};
  if (errors) *errors = QString::fromUtf8(p.readAllStandardError());
  return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// Every word that stands as an option: a dash or two and a letter after a space, a comma, a
// bracket or a bar ("-o", "--texture-strength", "-silent").
QSet<QString> Options(const QString& text) {
  static const QRegularExpression option(R"((?:^|[\s,\[|(])(--?[A-Za-z][A-Za-z0-9-]*))");
  QSet<QString> found;
  for (auto it = option.globalMatch(text); it.hasNext();) found.insert(it.next().captured(1));
  return found;
}

// The commands of the usage lines: "quillory WORD ..." where WORD is a lower-case word.
QSet<QString> Commands(const QString& text) {
  static const QRegularExpression command(R"((?:^|\n)\s*quillory ([a-z][a-z-]*)\b)");
  QSet<QString> found;
  for (auto it = command.globalMatch(text); it.hasNext();) found.insert(it.next().captured(1));
  return found;
}

// The manual page as a reader sees its words: comments dropped, font changes removed, escaped
// dashes plain, request names (".TP", ".BI") gone.
QString ManualPageWords(const QString& roff) {
  QStringList lines;
  for (const QString& line : roff.split('\n')) {
    if (line.startsWith(".\\\"")) continue;
    QString l = line;
    if (l.startsWith('.')) l = l.section(' ', 1);
    l.replace(QRegularExpression(R"(\\f[BIRP])"), "");
    l.replace("\\-", "-");
    l.remove('"');
    lines << l;
  }
  return lines.join('\n');
}

std::string Sorted(const QSet<QString>& set) {
  QStringList list(set.begin(), set.end());
  list.sort();
  return list.join(' ').toStdString();
}

TEST(ManualPage, ListsExactlyTheOptionsAndCommandsOfHelp) {
  const QString help = RunProgram(QStringLiteral(QUILLORY_BINARY), {"--help"});
  ASSERT_FALSE(help.isEmpty()) << "quillory --help failed";
  const QString roff = ReadText(kPrefix + "/share/man/man1/quillory.1");
  ASSERT_FALSE(roff.isEmpty()) << "no installed manual page";
  const QString page = ManualPageWords(roff);

  const QSet<QString> helpOptions = Options(help), pageOptions = Options(page);
  ASSERT_TRUE(helpOptions.contains("--style") && helpOptions.contains("-silent"))
      << "the option pattern no longer finds the options of --help: " << Sorted(helpOptions);
  EXPECT_EQ(Sorted(pageOptions - helpOptions), "")
      << "the manual page names options that --help lacks";
  EXPECT_EQ(Sorted(helpOptions - pageOptions), "") << "the manual page lacks options of --help";

  const QSet<QString> helpCommands = Commands(help);
  ASSERT_TRUE(helpCommands.contains("render"));
  EXPECT_EQ(Sorted(helpCommands - Commands(page)), "")
      << "the manual page's synopsis lacks commands of --help";
}

TEST(ManualPage, FormatsWithoutWarnings) {
  const QString groff = QStandardPaths::findExecutable("groff");
  if (groff.isEmpty()) GTEST_SKIP() << "groff is not installed";
  QString warnings;
  RunProgram(groff, {"-man", "-ww", "-z", kPrefix + "/share/man/man1/quillory.1"}, &warnings);
  EXPECT_EQ(warnings.toStdString(), "");
}

// The glob patterns of the installed MIME package, pattern -> type.
std::map<QString, QString> Globs(const QString& path) {
  QFile f(path);
  std::map<QString, QString> globs;
  if (!f.open(QIODevice::ReadOnly)) return globs;
  QXmlStreamReader xml(&f);
  QString type;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"mime-type") type = xml.attributes().value("type").toString();
    if (xml.name() == u"glob") globs[xml.attributes().value("pattern").toString()] = type;
  }
  if (xml.hasError())
    ADD_FAILURE() << path.toStdString() << ": " << xml.errorString().toStdString();
  return globs;
}

TEST(FileTypes, PackageMapsParameterFilesAndScripts) {
  const QString package = kPrefix + "/share/mime/packages/" + kAppId + ".xml";
  const std::map<QString, QString> expected = {{"*.qly", kParametersType}, {"*.qls", kScriptType}};
  EXPECT_EQ(Globs(package), expected);

  // The desktop's own tool compiles the package, and a MIME database built from it names the
  // files by their extensions, whatever their case.
  const QString update = QStandardPaths::findExecutable("update-mime-database");
  if (update.isEmpty()) GTEST_SKIP() << "update-mime-database is not installed";
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  ASSERT_TRUE(QDir(data.path()).mkpath("mime/packages"));
  ASSERT_TRUE(QFile::copy(package, data.path() + "/mime/packages/" + kAppId + ".xml"));
  // The database in front of the system's, as a user's own data folder would be (the tool
  // warns about a folder outside these).
  qputenv("XDG_DATA_DIRS", QFile::encodeName(data.path() + ":/usr/share"));
  qputenv("XDG_DATA_HOME", QFile::encodeName(data.path() + "/none"));
  QString errors;
  RunProgram(update, {data.path() + "/mime"}, &errors);
  EXPECT_EQ(errors.toStdString(), "");
  const QString globs = ReadText(data.path() + "/mime/globs2");
  EXPECT_TRUE(globs.contains(kParametersType + ":*.qly")) << globs.toStdString();
  EXPECT_TRUE(globs.contains(kScriptType + ":*.qls")) << globs.toStdString();

  QMimeDatabase db;
  EXPECT_EQ(db.mimeTypeForFile("mine.qly", QMimeDatabase::MatchExtension).name(), kParametersType);
  EXPECT_EQ(db.mimeTypeForFile("run.QLS", QMimeDatabase::MatchExtension).name(), kScriptType);
  EXPECT_TRUE(db.mimeTypeForName(kScriptType).inherits("text/plain"));
}

TEST(DesktopEntry, OpensPicturesAndTheProgramsOwnFiles) {
  const QString entry = ReadText(kPrefix + "/share/applications/" + kAppId + ".desktop");
  ASSERT_FALSE(entry.isEmpty());
  const QRegularExpression mimeLine("^MimeType=(.*)$", QRegularExpression::MultilineOption);
  const QStringList types = mimeLine.match(entry).captured(1).split(';', Qt::SkipEmptyParts);
  for (const char* type : {"image/jpeg", "image/png", "image/bmp", "image/webp", "image/tiff"})
    EXPECT_TRUE(types.contains(type)) << type;
  EXPECT_TRUE(types.contains(kParametersType));
  EXPECT_TRUE(types.contains(kScriptType));
  EXPECT_TRUE(entry.contains("\nIcon=" + kAppId + "\n"));
  EXPECT_TRUE(entry.contains("\nExec=quillory %F\n"));
}

}  // namespace

namespace {

// The program's own languages but English, by the locale the desktop entry uses.
const QStringList kLocales = {"af", "ar", "cs", "de", "el", "es", "fi", "fr", "hu",
                              "it", "lv", "nl", "pl", "ro", "ru", "sv", "tr", "zh_CN"};

TEST(DesktopEntry, SpeaksEveryLanguageOfTheProgram) {
  const QString entry = ReadText(kPrefix + "/share/applications/" + kAppId + ".desktop");
  ASSERT_FALSE(entry.isEmpty());
  for (const QString& locale : kLocales) {
    for (const char* key : {"GenericName", "Comment"}) {
      const QRegularExpression line(QString("^%1\\[%2\\]=(.+)$").arg(key, locale),
                                    QRegularExpression::MultilineOption);
      EXPECT_TRUE(line.match(entry).hasMatch()) << key << "[" << locale.toStdString() << "]";
    }
  }
  EXPECT_TRUE(entry.contains("\nComment[de]=Fotos in Zeichnungen und Gemälde verwandeln\n"));
}

TEST(AppStream, SummaryInEveryLanguageAndTheLicence) {
  QFile file(kPrefix + "/share/metainfo/" + kAppId + ".metainfo.xml");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QSet<QString> summaries, captions;
  QString licence;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString lang = xml.attributes().value("xml:lang").toString();
    if (xml.name() == QLatin1String("summary") && !lang.isEmpty()) summaries << lang;
    if (xml.name() == QLatin1String("caption") && !lang.isEmpty()) captions << lang;
    if (xml.name() == QLatin1String("project_license")) licence = xml.readElementText();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(licence, "GPL-3.0-or-later");
  for (QString locale : kLocales) {
    locale.replace('_', '-');
    EXPECT_TRUE(summaries.contains(locale)) << locale.toStdString();
    EXPECT_TRUE(captions.contains(locale)) << locale.toStdString();
  }
}

}  // namespace
