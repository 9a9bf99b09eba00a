#pragma once
// Picture kinds that Qt's image plugins read for us (WebP and TIFF), behind the same size
// limits and error messages as the built-in decoders of graphics/io.

namespace qy {

// Makes DecodeImage and ReadImageFile open WebP and TIFF files through Qt's image plugins.
// Needs no application object; call once at start-up (later calls change nothing).
void InstallQtImageDecoders();

}  // namespace qy
