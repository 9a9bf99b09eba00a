// quillory-datagen: draws every built-in picture of the program into a folder.
//
//   quillory-datagen OUTDIR                 writes every picture into OUTDIR
//   quillory-datagen OUTDIR NAME...         writes only the named pictures
//   quillory-datagen --contact-sheet FILE   writes one overview PNG of all pictures with names
//
// The output depends on nothing but this program: the same build writes byte-identical files.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "common.h"
#include "pictures.h"

namespace {

// One output file. `file` is a path relative to OUTDIR and may hold a subfolder, as in
// "icons/...". An entry sets either `draw` or `text`. main tries `text` first; the contact sheet
// needs `draw`.
struct Entry {
  const char* file;
  std::function<QImage()> draw;
  std::function<std::string()> text = nullptr;  // for vector pictures (SVG) in place of draw
};

// The list is a function-local static, built on the first call and shared by main and
// ContactSheet. Its order sets both the write order and each picture's cell on the sheet.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = {
      {"pencil-tone-strip.png", datagen::PencilToneStrip},
      {"texture-set.png", datagen::TextureSet},
      {"sample-source.png", datagen::SampleSource},
      {"pencil-shading-tiles.png", datagen::PencilShadingTiles},
      {"pen-hatching-tiles.png", datagen::PenHatchingTiles},
      {"pencil-stamp.png", datagen::PencilStamp},
      {"watercolour-paper.png", datagen::WatercolourPaper},
      {"impasto-paper.png", datagen::ImpastoPaper},
      {"brush-sheet.png", datagen::BrushSheet},
      {"custom-brush.png", datagen::DefaultCustomBrush},
      {"old-paper.png", datagen::OldPaper},
      {"brush-shape.png", datagen::BrushShape},
      {"toolbar-01-open.png", [] { return datagen::ToolbarPicture(1, false); }},
      {"toolbar-02-save.png", [] { return datagen::ToolbarPicture(2, false); }},
      {"toolbar-03-copy.png", [] { return datagen::ToolbarPicture(3, false); }},
      {"toolbar-04-paste.png", [] { return datagen::ToolbarPicture(4, false); }},
      {"toolbar-05-undo.png", [] { return datagen::ToolbarPicture(5, false); }},
      {"toolbar-06-redo.png", [] { return datagen::ToolbarPicture(6, false); }},
      {"toolbar-07-crop.png", [] { return datagen::ToolbarPicture(7, false); }},
      {"toolbar-08-modify-source.png", [] { return datagen::ToolbarPicture(8, false); }},
      {"toolbar-09-parameters.png", [] { return datagen::ToolbarPicture(9, false); }},
      {"toolbar-10-add-text.png", [] { return datagen::ToolbarPicture(10, false); }},
      {"toolbar-11-print.png", [] { return datagen::ToolbarPicture(11, false); }},
      {"toolbar-12-about.png", [] { return datagen::ToolbarPicture(12, false); }},
      {"toolbar-13-help.png", [] { return datagen::ToolbarPicture(13, false); }},
      {"toolbar-14-donation.png", [] { return datagen::ToolbarPicture(14, false); }},
      {"toolbar-15-zoom-out.png", [] { return datagen::ToolbarPicture(15, false); }},
      {"toolbar-16-zoom-100.png", [] { return datagen::ToolbarPicture(16, false); }},
      {"toolbar-17-zoom-in.png", [] { return datagen::ToolbarPicture(17, false); }},
      {"toolbar-05-undo-greyed.png", [] { return datagen::ToolbarPicture(5, true); }},
      {"toolbar-06-redo-greyed.png", [] { return datagen::ToolbarPicture(6, true); }},
      {"toolbar-highlight.png", datagen::ToolbarHighlight},
      {"draw-icon.png", datagen::DrawIcon},
      {"dropdown-arrow-charcoal.png", [] { return datagen::DropDownArrow(false); }},
      {"dropdown-arrow-slate.png", [] { return datagen::DropDownArrow(true); }},
      {"payment-dollar.png", [] { return datagen::PaymentButton(false); }},
      {"payment-euro.png", [] { return datagen::PaymentButton(true); }},
      {"program-icon.png", datagen::ProgramIcon},
      {"logo.png", datagen::Logo},
      {"splash.png", datagen::Splash},
      {"panel-background-charcoal.jpg", [] { return datagen::PanelBackground(1920, 1080, true); }},
      {"panel-background-slate.jpg", [] { return datagen::PanelBackground(1920, 1200, false); }},
      {"sample-drawing.jpg", datagen::SampleDrawing},
      {"frame-1.jpg", [] { return datagen::Frame(1); }},
      {"frame-2.jpg", [] { return datagen::Frame(2); }},
      {"frame-3.jpg", [] { return datagen::Frame(3); }},
      {"frame-4.jpg", [] { return datagen::Frame(4); }},
      {"frame-5.jpg", [] { return datagen::Frame(5); }},
      {"frame-6.jpg", [] { return datagen::Frame(6); }},
      {"frame-7.jpg", [] { return datagen::Frame(7); }},
      {"frame-8.jpg", [] { return datagen::Frame(8); }},
      {"frame-10.jpg", [] { return datagen::Frame(10); }},
      {"frame-11.jpg", [] { return datagen::Frame(11); }},
      {"frame-12.jpg", [] { return datagen::Frame(12); }},
      {"frame-13.jpg", [] { return datagen::Frame(13); }},
      {"frame-14.jpg", [] { return datagen::Frame(14); }},
      // The program icon in the sizes of the desktop's icon theme; installed, not embedded.
      {"icons/program-icon-16.png", [] { return datagen::ProgramIconAt(16); }},
      {"icons/program-icon-22.png", [] { return datagen::ProgramIconAt(22); }},
      {"icons/program-icon-24.png", [] { return datagen::ProgramIconAt(24); }},
      {"icons/program-icon-32.png", [] { return datagen::ProgramIconAt(32); }},
      {"icons/program-icon-48.png", [] { return datagen::ProgramIconAt(48); }},
      {"icons/program-icon-64.png", [] { return datagen::ProgramIconAt(64); }},
      {"icons/program-icon-128.png", [] { return datagen::ProgramIconAt(128); }},
      {"icons/program-icon-256.png", [] { return datagen::ProgramIconAt(256); }},
      {"icons/program-icon-512.png", [] { return datagen::ProgramIconAt(512); }},
      {"icons/program-icon.svg", nullptr, datagen::ProgramIconSvg},
  };
  return entries;
}

// Binary mode keeps the SVG text byte for byte. A short write and a failed close both throw, and
// main turns that into exit code 1.
void WriteText(const std::string& text, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

// The raster pictures are drawn a second time here, independently of any files main writes. The
// sheet is built only in memory and returned.
QImage ContactSheet() {
  // Each picture scaled into a 320 x 240 box with its file name and size below.
  const int boxW = 320, boxH = 240, labelH = 34, cols = 5;
  const auto& entries = Entries();
  // Ceiling division. The 66 entries give (66 + 4) / 5 = 14 rows, so the sheet is 5 * 336 + 16 =
  // 1696 wide and 14 * 290 + 16 = 4076 high.
  const int rows = (static_cast<int>(entries.size()) + cols - 1) / cols;
  QImage sheet(cols * (boxW + 16) + 16, rows * (boxH + labelH + 16) + 16, QImage::Format_RGB888);
  // Each box is filled later with a darker grey, so the box's extent shows around any picture
  // smaller than 320 x 240.
  sheet.fill(QColor(96, 96, 104));
  QPainter p(&sheet);
  // Only the smooth shrink path uses this hint. Icons are grown with FastTransformation, so their
  // pixels stay sharp.
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QFont font("DejaVu Sans");
  font.setPixelSize(12);
  p.setFont(font);
  // The cell comes from the index i, not from a count of drawn pictures. A skipped entry therefore
  // leaves its cell empty: the SVG at index 65 leaves row 13, column 0 bare.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].draw) continue;  // vector pictures have a raster twin in the sheet
    QImage img = entries[i].draw();
    int cx = 16 + static_cast<int>(i % cols) * (boxW + 16),
        cy = 16 + static_cast<int>(i / cols) * (boxH + labelH + 16);
    // Large pictures shrink into the box; small ones (icons) grow by a whole factor, up to 4.
    const int grow = std::clamp(std::min(boxW / img.width(), boxH / img.height()), 1, 4);
    // A 1920 x 1080 background exceeds the box and shrinks to 320 x 180. A 32 x 32 icon gets
    // min(320 / 32, 240 / 32) = 7, clamped to 4, so it becomes 128 x 128.
    QImage fit = img.width() > boxW || img.height() > boxH
                     ? img.scaled(boxW, boxH, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     : img.scaled(img.width() * grow, img.height() * grow, Qt::KeepAspectRatio,
                                  Qt::FastTransformation);
    p.fillRect(cx, cy, boxW, boxH, QColor(80, 80, 88));
    // Integer halving centres the picture; an odd leftover pixel goes to the right or bottom.
    p.drawImage(cx + (boxW - fit.width()) / 2, cy + (boxH - fit.height()) / 2, fit);
    p.setPen(Qt::white);
    // The label gives the picture's own size, not the scaled size shown in the box.
    p.drawText(QRect(cx, cy + boxH + 2, boxW, labelH), Qt::AlignHCenter | Qt::AlignTop,
               QString("%1\n%2 x %3").arg(entries[i].file).arg(img.width()).arg(img.height()));
  }
  return sheet;
}

}  // namespace

// Exit codes: 0 on success, 2 for wrong arguments, 1 when drawing or writing throws.
int main(int argc, char** argv) {
  // Text is drawn with QPainter, which needs a GUI application; no window is ever shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The environment variable has to be set before this constructor, because the platform plugin is
  // chosen while it runs.
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTDIR [NAME...] | --contact-sheet FILE\n", argv[0]);
    return 2;
  }
  std::string first = argv[1];
  try {
    if (first == "--contact-sheet") {
      // Any other count of arguments after --contact-sheet exits with 2 and no message.
      if (argc != 3) return 2;
      // Unlike the per-entry paths, no parent folder is created for argv[2].
      datagen::WritePng(ContactSheet(), argv[2]);
      std::printf("%s\n", argv[2]);
      return 0;
    }
    // The names after OUTDIR must match an entry's whole `file` string, subfolder included, such
    // as "icons/program-icon-16.png". A name that matches nothing is ignored without a message.
    std::vector<std::string> only(argv + 2, argv + argc);
    for (const Entry& e : Entries()) {
      // An empty filter selects every entry. Otherwise each entry is written at most once, even if
      // its name is given twice.
      if (!only.empty() && std::find(only.begin(), only.end(), e.file) == only.end()) continue;
      std::string path = first + "/" + e.file;
      const std::string file = e.file;
      // This creates OUTDIR itself and any subfolder in the entry's path before the file is
      // opened.
      QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
      // The format comes from the file name. A text entry is written as is; a name ending exactly
      // in ".jpg" becomes a JPEG at quality 92; anything else, including ".png", goes to WritePng.
      if (e.text)
        WriteText(e.text(), path);
      else if (file.size() > 4 && file.compare(file.size() - 4, 4, ".jpg") == 0)
        datagen::WriteJpeg(e.draw(), path, 92);
      else
        datagen::WritePng(e.draw(), path);
      // Each path is printed only after its file has been written without an exception.
      std::printf("%s\n", path.c_str());
    }
  } catch (const std::exception& ex) {
    // The first failure stops the loop. Files written before it stay in place, and the entries
    // after it are not written.
    std::fprintf(stderr, "quillory-datagen: %s\n", ex.what());
    return 1;
  }
  return 0;
}
