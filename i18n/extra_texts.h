#pragma once
// Texts of the commands and messages that the 229-line tables have no line for (the view
// menu, recent pictures, the note on a stopped render, the batch's summary), in each of the
// nineteen languages. The tables keep their fixed format; these live beside them.

#include <QString>
#include <string>
#include <string_view>

namespace qy {

enum class ExtraText {
  ViewMenu,       // the menu of the zoom commands
  ZoomToFit,      // the command that shows the pictures whole
  OpenRecent,     // File > Open recent
  ClearRecent,    // its last item
  RecentMissing,  // a chosen recent picture no longer exists; its path follows
  RenderStopped,  // the status line's note after a render the user stopped
  BatchWritten,   // the batch's summary: %1 pictures, %2 the folder
  BatchFailures,  // before the list of pictures the batch could not convert
  BatchTuning,    // the parameters window's note while the batch's first picture is tuned:
                  // %1 pictures, %2 the Draw! button's caption
  ScriptFiles,    // the script window's file dialogs: the name of the .qls file type
  ResizeImage,    // the title of the script window's size questions
  OpenFailed,     // the messages of the file commands; the reason follows
  SaveFailed,
  DownloadFailed,
  WallpaperFailed,
  FileNotFound,
  PrintToPdf,  // the print window's button that writes the page as a PDF file
  NoPrinter,   // its printer box when the system has no printer
  kCount
};

// The text in the language with this code (ISO 639-1); English for a code it does not know.
std::string_view ExtraTextIn(ExtraText text, std::string_view code);

// The text in the current language.
QString Tr(ExtraText text);

// A name that reads the same in every language (the window styles are called so everywhere).
struct FixedName {
  const char* text;
};

// A caption: a line of the language's table, one of the texts beside it, or a fixed name.
struct TextRef {
  constexpr TextRef(int tableLine) : line(tableLine) {}
  constexpr TextRef(ExtraText extraText) : extra(extraText) {}
  constexpr TextRef(FixedName name) : fixed(name.text) {}
  int line = -1;
  ExtraText extra = ExtraText::kCount;
  const char* fixed = nullptr;
};
QString Tr(TextRef text);

}  // namespace qy
