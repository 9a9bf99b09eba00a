/*
 * Holds the English interface texts and decides which text table the interface lookups read.
 * English comes from a constant array of string views, copied once into a table of owned strings
 * on first use. A caller can install another table with SetCurrentUiTexts. Every UiText call then
 * reads whichever table is current at that moment, and falls back to English while none is set.
 * Line numbers outside 0 to kUiTextLines - 1 get a shared empty string instead of an index past
 * the table. Texts are found only by number, so each place in the interface has its own line even
 * when the words repeat, as "Add text" does at 21, 79 and 138.
 */
#include "pipeline/text/ui_text.h"

namespace qy {

namespace {

// Line n is the English text of UI text line n.
constexpr std::array<std::string_view, kUiTextLines> kEnglish = {
    "File",                                                                // 0
    "Open a picture",                                                      // 1
    "Save the drawing as…",                                                // 2
    "Set the drawing as wallpaper",                                        // 3
    "Print…",                                                              // 4
    "Quit",                                                                // 5
    "Change language…",                                                    // 6
    "Edit",                                                                // 7
    "Change window style",                                                 // 8
    "Resize source image...",                                              // 9
    "Rotate right",                                                        // 10
    "Rotate left",                                                         // 11
    "Undo",                                                                // 12
    "Redo",                                                                // 13
    "Copy drawing to clipboard",                                           // 14
    "Paste image from clipboard",                                          // 15
    "Modify source image",                                                 // 16
    "Automatic contrast and sharpening",                                   // 17
    "Interrupt process (ESC)",                                             // 18
    "Batch processing...",                                                 // 19
    "Drawing parameters...",                                               // 20
    "Add text",                                                            // 21
    "Help",                                                                // 22
    "About Quillory",                                                      // 23
    "Online help",                                                         // 24
    "Do you wish to go to the Quillory web site for online help?",         // 25
    "Double-click for full screen preview",                                // 26
    "Use the drawing as source image",                                     // 27
    "Crop to selection",                                                   // 28
    "How about a coffee?",                                                 // 29
    "zoom –",                                                              // 30
    "zoom 100%",                                                           // 31
    "zoom +",                                                              // 32
    "Files to process",                                                    // 33
    "Output directory",                                                    // 34
    "Overwrite existing files",                                            // 35
    "Batch processing",                                                    // 36
    "Add files",                                                           // 37
    "Cancel",                                                              // 38
    "Process",                                                             // 39
    "quillory.org",                                                        // 40
    "Go to Quillory homepage",                                             // 41
    "Drawing parameters",                                                  // 42
    "Edge threshold",                                                      // 43
    "Edge intensity",                                                      // 44
    "Color intensity",                                                     // 45
    "Darken/Lighten",                                                      // 46
    "Level of contrast",                                                   // 47
    "Stroke length",                                                       // 48
    "Color blending ",                                                     // 49
    "Strength of effect",                                                  // 50
    "Precision of paintbrush",                                             // 51
    "Size of paintbrush",                                                  // 52
    "Contrast enhancement ",                                               // 53
    "Image simplification",                                                // 54
    "Brushstrokes intensity",                                              // 55
    "Level of abstraction",                                                // 56
    "Number of squares",                                                   // 57
    "Minimum square size",                                                 // 58
    "Maximum square size",                                                 // 59
    "Number of circles",                                                   // 60
    "Minimum radius",                                                      // 61
    "Maximum radius",                                                      // 62
    "Blending intensity",                                                  // 63
    "Minimum brush size",                                                  // 64
    "Maximum brush size",                                                  // 65
    "Number of brushstrokes",                                              // 66
    "Brushstroke precision",                                               // 67
    "Minimum stroke size",                                                 // 68
    "Maximum stroke size",                                                 // 69
    "Number of iterations",                                                // 70
    "Filter precision",                                                    // 71
    "Blur strength",                                                       // 72
    "Old paper defects",                                                   // 73
    "Sepia coloring",                                                      // 74
    "Drawing style",                                                       // 75
    "Soften edges",                                                        // 76
    "Texture",                                                             // 77
    "Add a frame",                                                         // 78
    "Add text",                                                            // 79
    "Draw!",                                                               // 80
    "Pencil sketch effects",                                               // 81
    "Pencil sketch 1",                                                     // 82
    "Pencil sketch 2 (b&w)",                                               // 83
    "Pencil sketch 3 (color)",                                             // 84
    "Oil pastel sketch (color)",                                           // 85
    "Pen & Ink sketch effects",                                            // 86
    "Pen & Ink sketch 1",                                                  // 87
    "Painting effects",                                                    // 88
    "Painting 1 (recursive filter)",                                       // 89
    "Painting 2 (bilateral filter)",                                       // 90
    "Painting 3 (median + bilateral filter)",                              // 91
    "Painting 4 (recursive median filter)",                                // 92
    "Painting 5 (watercolor)",                                             // 93
    "Painting 6 (oil painting)",                                           // 94
    "Painting 7 (brushstrokes)",                                           // 95
    "Stylized effects",                                                    // 96
    "Pixelation",                                                          // 97
    "Colored dots",                                                        // 98
    "Cartoon 1",                                                           // 99
    "Cartoon 2",                                                           // 100
    "Miscellaneous effects",                                               // 101
    "Vivify photo",                                                        // 102
    "Vintage photo",                                                       // 103
    "Merge source and result images",                                      // 104
    "No effect",                                                           // 105
    "Frame, texture and text only",                                        // 106
    "Strength...",                                                         // 107
    "Light texture ",                                                      // 108
    "Normal texture",                                                      // 109
    "Strong texture",                                                      // 110
    "Load parameters",                                                     // 111
    "Save parameters",                                                     // 112
    "Reset parameters",                                                    // 113
    "Quillory parameter files (*.qly)|*.qly",                              // 114
    "Frame parameters",                                                    // 115
    "Frame style ",                                                        // 116
    "Fill color",                                                          // 117
    "Line color",                                                          // 118
    "Margin size",                                                         // 119
    "Panel spacing",                                                       // 120
    "Simple frame ",                                                       // 121
    "Lined frame ",                                                        // 122
    "Realistic frame ",                                                    // 123
    "Colored frame",                                                       // 124
    "Horizontal triptych ",                                                // 125
    "Print preview ",                                                      // 126
    "Printer ",                                                            // 127
    "Image scale ",                                                        // 128
    "Vertical ",                                                           // 129
    "Horizontal ",                                                         // 130
    "Position and size of image ",                                         // 131
    "Full page ",                                                          // 132
    "Center image ",                                                       // 133
    "User-defined position ",                                              // 134
    "How about a nice cup of coffee...",                                   // 135
    "Choose the amount you wish to donate:",                               // 136
    "Cancel",                                                              // 137
    "Add text",                                                            // 138
    "Enter text ",                                                         // 139
    "Font ",                                                               // 140
    "Color ",                                                              // 141
    "User defined position",                                               // 142
    "Top left",                                                            // 143
    "Top middle",                                                          // 144
    "Top right",                                                           // 145
    "Middle left",                                                         // 146
    "Center",                                                              // 147
    "Middle right",                                                        // 148
    "Bottom left",                                                         // 149
    "Bottom middle",                                                       // 150
    "Bottom right",                                                        // 151
    "Add shadow to text",                                                  // 152
    "Resize source image",                                                 // 153
    "Width ",                                                              // 154
    "Height ",                                                             // 155
    "Keep image ratio ",                                                   // 156
    "Desktop size ",                                                       // 157
    "Source image modifications",                                          // 158
    "Luminosity ",                                                         // 159
    "Contrast ",                                                           // 160
    "Saturation",                                                          // 161
    "Blur/Sharpen ",                                                       // 162
    "Simplification (median filter) ",                                     // 163
    "Reset values",                                                        // 164
    "Apply changes",                                                       // 165
    "A file with this name already exists. Do you wish to overwrite it?",  // 166
    "Do you wish to crop the image?",                                      // 167
    "Do you really wish to stop the process?",                             // 168
    "Credits",                                                             // 169
    "German translation:",                                                 // 170
    "Italian translation:",                                                // 171
    "Czech translation:",                                                  // 172
    "Polish translation:",                                                 // 173
    "Russian translation:",                                                // 174
    "Chinese translation:",                                                // 175
    "Load custom brush",                                                   // 176
    "Reset brush",                                                         // 177
    "Dutch translation:",                                                  // 178
    "Finnish translation:",                                                // 179
    "Check for update",                                                    // 180
    "Quillory is up to date",                                              // 181
    "Go to the Quillory web site to download version",                     // 182
    "$1.50 - a nice coffee",                                               // 183
    "$2.00 - a nice coffee with a cookie",                                 // 184
    "$3.00 - a nice coffee with plenty of cookies",                        // 185
    "$5.00 - a large coffee",                                              // 186
    "$7.00 - a large organic coffee with homemade cookies",                // 187
    "$10 - the whole pot",                                                 // 188
    "$15 - caffeine overload!",                                            // 189
    "Orientation",                                                         // 190
    "Romanian translation:",                                               // 191
    "Arabic translation:",                                                 // 192
    "Swedish translation:",                                                // 193
    "Indonesian translation:",                                             // 194
    "Brazilian Portuguese translation:",                                   // 195
    "Spanish translation:",                                                // 196
    "Hindi translation:",                                                  // 197
    "Afrikaans translation:",                                              // 198
    "Painting 8 (expressive brushstrokes)",                                // 199
    "Level of details",                                                    // 200
    "Latvian translation:",                                                // 201
    "Greek translation:",                                                  // 202
    "Manual brush",                                                        // 203
    "Hungarian translation:",                                              // 204
    "Turkish translation:",                                                // 205
    "Emergence",                                                           // 206
    "Farsi translation:",                                                  // 207
    "Script",                                                              // 208
    "New script",                                                          // 209
    "Load script",                                                         // 210
    "Save script",                                                         // 211
    "Add current effect",                                                  // 212
    "Store left image",                                                    // 213
    "Store right image",                                                   // 214
    "Retrieve stored image to left",                                       // 215
    "Retrieve stored image to right",                                      // 216
    "Swap left and right images",                                          // 217
    "Restore source image",                                                // 218
    "Resize left image",                                                   // 219
    "Resize right image",                                                  // 220
    "Rotate right",                                                        // 221
    "Rotate left",                                                         // 222
    "Delete line",                                                         // 223
    "Insert line",                                                         // 224
    "Are you sure you wish to start a new script?",                        // 225
    "Action",                                                              // 226
    "Run script",                                                          // 227
    "Multiplication",                                                      // 228
};

// The table UiText reads while this is non-null. Null, its starting value, means English. It only
// points at the table and never owns or copies it, so a table passed to SetCurrentUiTexts must
// outlive its time as current. It is one pointer shared by every caller in the program, so setting
// it from one thread while another thread looks up text needs ordering from the callers.
const UiTextTable* g_current = nullptr;

}  // namespace

// Builds the English table on the first call and returns the same object on every later call. C++
// runs a function-local static's initialisation once, even when several threads arrive at the same
// time, so the copy is made once. The object lives until the program ends, which lets UiText hand
// out references into it.
const UiTextTable& EnglishUiTexts() {
  // The lambda is invoked at once, so the static can be const and still be filled by a loop.
  static const UiTextTable table = [] {
    // t starts as a default-constructed table; the loop below then overwrites each slot it
    // reaches.
    UiTextTable t;
    for (std::size_t i = 0; i < kEnglish.size(); ++i) t[i] = std::string(kEnglish[i]);
    // The filled table is returned by value and becomes the const static; nothing writes to it
    // afterwards.
    return t;
  }();
  return table;
}

// Makes table the one that later UiText calls read. It is not copied, so its strings are read live
// and later edits to it show in later lookups. Passing nullptr sends lookups back to English.
// References that UiText handed out earlier still point into the table that was current then.
void SetCurrentUiTexts(const UiTextTable* table) {
  g_current = table;
}

// With no table set, UiText(80) returns "Draw!" and UiText(228) returns "Multiplication", while
// UiText(-1) or UiText(kUiTextLines) returns the empty string. A returned reference is valid as
// long as its table lives: for English and for the empty result, that is the whole program.
const std::string& UiText(int line) {
  // The current table is read anew at each call, so a switch made with SetCurrentUiTexts takes
  // effect on the next lookup and callers need not cache anything. While the pointer is null, this
  // is where the English table is built on first need.
  const UiTextTable& t = g_current ? *g_current : EnglishUiTexts();
  // Static, so the reference returned for a bad line number never dangles. It is created once, and
  // this function only returns it as const.
  static const std::string empty;
  // line is an int and is checked at both ends before the cast below, so a negative number never
  // turns into a huge size_t index. Every table, the installed one as much as English, is indexed
  // up to kUiTextLines - 1, so it needs a slot for each of those lines.
  if (line < 0 || line >= kUiTextLines) return empty;
  return t[static_cast<std::size_t>(line)];
}

}  // namespace qy
