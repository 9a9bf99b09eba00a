#pragma once
// File names the save commands propose and the extension rules applied to the chosen name.

#include <string>

namespace qy {

// The name given to pictures that did not come from a file (the sample, pasted, downloaded).
inline constexpr const char* kDefaultPictureName = "Quillory image";

// The save dialog's choices, in the dialog's order.
enum class SaveFormat { Jpeg = 1, Png = 2, Bmp = 3 };

// Save command: "Quillory - photo.jpg" for a current file name photo.png; "Quillory image.jpg"
// without one. The proposal always carries the extension ".jpg".
std::string ProposedSaveName(const std::string& currentFileName);
// Save while rendering at `percent`: "Quillory - photo 42.jpg", "Quillory image 42.jpg".
std::string ProposedProgressSaveName(const std::string& currentFileName, int percent);
// The name written for the chosen format: JPEG appends ".jpg" unless the name ends in ".jpg"
// or ".jpeg" (any case), PNG appends ".png" unless it ends in ".png"; BMP keeps the name as
// typed.
std::string NameForFormat(const std::string& chosen, SaveFormat format);

// The format a chosen name asks for: a typed ".jpg", ".jpeg", ".png" or ".bmp" (any case)
// chooses it whatever the dialog's filter is; any other name takes the filter's format (and
// NameForFormat adds its extension).
SaveFormat FormatForName(const std::string& chosen, SaveFormat filter);

// "name - WxH - N dpi".
std::string StatusText(const std::string& name, int width, int height, int dpi);

}  // namespace qy
