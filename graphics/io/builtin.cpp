/*
 * Maps each built-in picture number to its data file name through a table filled at compile time,
 * fetches that file's embedded bytes by name, and decodes each picture once on demand into a
 * process-wide cache behind a mutex. Every public function goes through Index, so kNoPicture and
 * any number outside 0..kPictureCount - 1 throw std::out_of_range before an array is touched.
 */
#include "graphics/io/builtin.h"

#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "graphics/io/embedded_data.h"
#include "graphics/io/imagefile.h"

namespace qy {

namespace {

using namespace builtin;

// The file of each picture in data/, in the order of the enumeration.
constexpr std::array<std::string_view, kPictureCount> kFileNames = [] {
  // Entries start as empty views; an enumerator given no line here keeps an empty name.
  std::array<std::string_view, kPictureCount> names{};
  names[kPencilToneStrip] = "pencil-tone-strip.png";
  names[kTextureSet] = "texture-set.png";
  names[kSampleSource] = "sample-source.png";
  names[kPencilShadingTiles] = "pencil-shading-tiles.png";
  names[kPenHatchingTiles] = "pen-hatching-tiles.png";
  names[kPencilStamp] = "pencil-stamp.png";
  names[kWatercolourPaper] = "watercolour-paper.png";
  names[kImpastoPaper] = "impasto-paper.png";
  names[kBrushSheet] = "brush-sheet.png";
  names[kCustomBrush] = "custom-brush.png";
  names[kOldPaper] = "old-paper.png";
  names[kBrushShape] = "brush-shape.png";
  names[kFrame1] = "frame-1.jpg";
  names[kFrame2] = "frame-2.jpg";
  names[kFrame3] = "frame-3.jpg";
  names[kFrame4] = "frame-4.jpg";
  names[kFrame5] = "frame-5.jpg";
  names[kFrame6] = "frame-6.jpg";
  names[kFrame7] = "frame-7.jpg";
  names[kFrame8] = "frame-8.jpg";
  // No kFrame9 line: frame number 9 is mapped to kFrame8 by kFramePicture, so it has no file of
  // its own.
  names[kFrame10] = "frame-10.jpg";
  names[kFrame11] = "frame-11.jpg";
  names[kFrame12] = "frame-12.jpg";
  names[kFrame13] = "frame-13.jpg";
  names[kFrame14] = "frame-14.jpg";
  names[kSampleDrawing] = "sample-drawing.jpg";
  names[kToolbar1] = "toolbar-01-open.png";
  names[kToolbar2] = "toolbar-02-save.png";
  names[kToolbar3] = "toolbar-03-copy.png";
  names[kToolbar4] = "toolbar-04-paste.png";
  names[kToolbar5] = "toolbar-05-undo.png";
  names[kToolbar6] = "toolbar-06-redo.png";
  names[kToolbar7] = "toolbar-07-crop.png";
  names[kToolbar8] = "toolbar-08-modify-source.png";
  names[kToolbar9] = "toolbar-09-parameters.png";
  names[kToolbar10] = "toolbar-10-add-text.png";
  names[kToolbar11] = "toolbar-11-print.png";
  names[kToolbar12] = "toolbar-12-about.png";
  names[kToolbar13] = "toolbar-13-help.png";
  names[kToolbar14] = "toolbar-14-donation.png";
  names[kToolbar15] = "toolbar-15-zoom-out.png";
  names[kToolbar16] = "toolbar-16-zoom-100.png";
  names[kToolbar17] = "toolbar-17-zoom-in.png";
  names[kToolbarUndoGreyed] = "toolbar-05-undo-greyed.png";
  names[kToolbarRedoGreyed] = "toolbar-06-redo-greyed.png";
  names[kToolbarHighlight] = "toolbar-highlight.png";
  names[kDrawIcon] = "draw-icon.png";
  names[kDropDownArrowCharcoal] = "dropdown-arrow-charcoal.png";
  names[kDropDownArrowSlate] = "dropdown-arrow-slate.png";
  names[kPaymentDollar] = "payment-dollar.png";
  names[kPaymentEuro] = "payment-euro.png";
  names[kProgramIcon] = "program-icon.png";
  names[kLogo] = "logo.png";
  names[kSplash] = "splash.png";
  names[kPanelBackgroundCharcoal] = "panel-background-charcoal.jpg";
  names[kPanelBackgroundSlate] = "panel-background-slate.jpg";
  return names;
}();

std::size_t Index(Picture picture) {
  if (picture < 0 || picture >= kPictureCount)
    throw std::out_of_range("no built-in picture number " + std::to_string(picture));
  return static_cast<std::size_t>(picture);
}

}  // namespace

std::string_view BuiltinFileName(Picture picture) {
  return kFileNames[Index(picture)];
}

// BuiltinPicture treats an empty span as a picture that was not linked in.
std::span<const std::uint8_t> BuiltinFileBytes(Picture picture) {
  return EmbeddedFileBytes(BuiltinFileName(picture));
}

const Raster& BuiltinPicture(Picture picture) {
  static std::mutex mutex;
  // Each Raster lives on the heap behind its slot and is never replaced, so the returned reference
  // stays valid for the rest of the program.
  static std::array<std::unique_ptr<Raster>, kPictureCount> cache;
  // The lock is held through decoding, so two first requests, even for different pictures, decode
  // one after the other.
  std::lock_guard lock(mutex);
  std::unique_ptr<Raster>& slot = cache[Index(picture)];
  if (!slot) {
    // Every name is linked in (a test proves it), so a missing file is a broken build.
    const auto bytes = BuiltinFileBytes(picture);
    if (bytes.empty())
      throw std::logic_error("built-in picture missing: " + std::string(BuiltinFileName(picture)));
    // The slot is filled only after DecodeImage returns, so a decoding error leaves it empty and
    // the next call tries again; the raster is moved out of the temporary result and its dpi
    // dropped.
    slot = std::make_unique<Raster>(DecodeImage(bytes).raster);
  }
  return *slot;
}

}  // namespace qy
