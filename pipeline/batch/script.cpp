/*
 * Reads, checks, edits, saves and runs scripts. A script file holds a column count, a row count
 * and then every cell, column by column. ParseScriptFile refuses the whole file if any line that
 * would run is bad, and ScriptSteps turns the rows into steps. Row 0 is a header and never runs.
 * RunScript feeds the steps to a ScriptPanels: style codes go to RenderStep and the other codes to
 * Operation. For ScriptOnWorkspace, Operation is ApplyScriptOperation on the workspace, and
 * RunScriptWithJob uses that to run a script without windows, as RenderWithJob does for a single
 * style.
 */
#include "pipeline/batch/script.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <span>

#include "graphics/core/random.h"
#include "graphics/filters/autocontrast.h"
#include "graphics/filters/resample.h"
#include "graphics/io/imagefile.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

// A full script of 49 lines is about 2 kB and a long one of kMaxScriptRows lines well under a
// megabyte; nothing past this many bytes is looked at.
constexpr std::size_t kMaxFileBytes = 4 << 20;
// The longest label is a style's list text in some language; a line this long is no cell.
constexpr std::size_t kMaxLineBytes = 1000;

// A decimal int with an optional minus sign and nothing else.
std::optional<int> WholeNumber(std::string_view text) {
  // "-5" gives -5. " 5", "5 ", "+5" and "" give nullopt, since from_chars must use up the whole
  // text.
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A cell quoted in a message: at most 40 characters, so that a huge bad line makes no huge
// message.
std::string Quote(std::string_view text) {
  // The cut steps back over UTF-8 continuation bytes (10xxxxxx) so that no character is split: if
  // byte 40 continues a character that starts at byte 39, the cut is made at 39.
  constexpr std::size_t kMaxQuoted = 40;
  std::size_t cut = std::min(text.size(), kMaxQuoted);
  while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  std::string quoted(1, '"');
  quoted.append(text.data(), cut);
  quoted.append(cut < text.size() ? "...\"" : "\"");
  return quoted;
}

// What is wrong with the value of column `column` (1..5) of a line with `code`, or "".
std::string ValueProblem(int code, int column, const std::string& cell) {
  // An empty cell is allowed, except for a resize's width or height in column 1 or 2.
  if (cell.empty()) {
    if ((code == kResizeSource || code == kResizeDrawing) && column <= 2)
      return std::string("the resize has no ") + (column == 1 ? "width" : "height");
    return {};
  }
  const std::optional<int> v = WholeNumber(cell);
  if (!v) return Quote(cell) + " is not a whole number";
  // Outside a resize's first two columns, a value only has to be a whole number; its range is left
  // to the step that uses it.
  if ((code == kResizeSource || code == kResizeDrawing) && column <= 2 &&
      (*v < 1 || *v > kMaxRowPixels))
    return std::string("the resize ") + (column == 1 ? "width " : "height ") + cell +
           " is outside 1.." + std::to_string(kMaxRowPixels);
  return {};
}

}  // namespace

bool IsScriptCode(int code) {
  return (code >= 0 && code < kUsedStyles) || (code >= kResizeSource && code <= kRestoreSource);
}

// The header row labels the code column and the five value columns; its last cell stays empty.
Script Script::Empty() {
  Script script;
  script.rows.resize(kScriptRows);
  script.rows[0] = {"Action", "1", "2", "3", "4", "5", ""};
  return script;
}

// Later lines move up and the last one is cleared, so the row count stays the same. Row 0, the
// header, and rows out of range are left alone.
void DeleteScriptLine(Script& script, int row) {
  const auto rows = static_cast<int>(script.rows.size());
  if (row < 1 || row >= rows) return;
  for (int r = row; r + 1 < rows; ++r) script.rows[r] = script.rows[r + 1];
  script.rows.back() = ScriptRow{};
}

// The new empty line is inserted before `row`. It is refused at kMaxScriptRows rows, the most that
// ParseScriptFile accepts.
void InsertScriptLine(Script& script, int row) {
  const auto rows = static_cast<int>(script.rows.size());
  if (row < 1 || row >= rows || rows >= kMaxScriptRows) return;
  script.rows.insert(script.rows.begin() + row, ScriptRow{});
}

// The file is column-major, with CR LF endings: 2 + kScriptColumns × rows lines, every row's cell
// of column 0 first.
std::string FormatScriptFile(const Script& script) {
  std::string text =
      std::to_string(kScriptColumns) + "\r\n" + std::to_string(script.rows.size()) + "\r\n";
  for (int c = 0; c < kScriptColumns; ++c)
    for (const ScriptRow& row : script.rows) text += row[c] + "\r\n";
  return text;
}

// Every failure throws ScriptFileError naming the file and the file line that `next` last read.
Script ParseScriptFile(std::string_view text, const std::string& fileName) {
  std::size_t lineNumber = 0;
  const auto fail = [&](const std::string& what) {
    throw ScriptFileError(fileName + ", line " + std::to_string(lineNumber) + ": " + what);
  };
  // The next line, without its CR LF (or LF); fails past the end.
  const auto next = [&]() -> std::string_view {
    // The count goes up before any check, so a failure names the line being read.
    ++lineNumber;
    if (text.empty()) fail("the file ends early (it is not a whole script)");
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    // A last line without an LF takes the rest of the text.
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kMaxLineBytes)
      fail("the line is longer than " + std::to_string(kMaxLineBytes) + " characters");
    for (const char c : line)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
        fail("the line holds control characters (this is not a script file)");
    return line;
  };
  const auto count = [&](int expected, int low, int high, const char* what) {
    const std::string_view line = next();
    const std::optional<int> n = WholeNumber(line);
    if (!n) fail(Quote(line) + " is not a whole number (the " + what + " count)");
    if (*n < low || *n > high)
      fail("the " + std::string(what) + " count " + std::to_string(*n) + " is outside " +
           (low == high ? std::to_string(expected)
                        : std::to_string(low) + ".." + std::to_string(high)));
    return *n;
  };

  if (text.size() > kMaxFileBytes) {
    lineNumber = 1;
    fail("the file is far larger than a script");
  }
  // The column count must equal kScriptColumns exactly. The row count may be anything from 2 to
  // kMaxScriptRows.
  count(kScriptColumns, kScriptColumns, kScriptColumns, "column");
  const int rows = count(kScriptRows, 2, kMaxScriptRows, "row");
  Script script;
  script.rows.resize(static_cast<std::size_t>(rows));
  std::vector<std::size_t> lineOf(static_cast<std::size_t>(rows) * kScriptColumns);
  for (int c = 0; c < kScriptColumns; ++c)
    for (int r = 0; r < rows; ++r) {
      script.rows[r][c] = std::string(next());
      lineOf[static_cast<std::size_t>(c * rows + r)] = lineNumber;
    }
  // Anything after the cells but empty lines is not part of a script.
  while (!text.empty())
    if (!next().empty()) fail("the file goes on after the last cell");

  // Every line that would run is checked now, so that a damaged line refuses the whole file
  // before anything runs; the message names the file's line of the bad cell.
  for (int r = 1; r < rows; ++r) {
    const ScriptRow& row = script.rows[r];
    // A line with an empty code never runs, so its other cells are not checked.
    if (row[kCodeColumn].empty()) continue;
    lineNumber = lineOf[static_cast<std::size_t>(kCodeColumn * rows + r)];
    const std::optional<int> code = WholeNumber(row[kCodeColumn]);
    if (!code)
      fail(Quote(row[kCodeColumn]) + " is not an action code (script line " + std::to_string(r) +
           ")");
    if (!IsScriptCode(*code))
      fail("the action code " + std::to_string(*code) + " of script line " + std::to_string(r) +
           " is unknown (0..25 draw a style, 101..111 work on the pictures)");
    for (int c = 1; c <= 5; ++c)
      if (const std::string why = ValueProblem(*code, c, row[c]); !why.empty()) {
        lineNumber = lineOf[static_cast<std::size_t>(c * rows + r)];
        fail(why + " (script line " + std::to_string(r) + ", column " + std::to_string(c) + ")");
      }
  }
  return script;
}

// The same checks run again because a script may come from the editor and not from a file. Here
// "line" is the script row, not the file line, and an empty value becomes nullopt.
std::vector<ScriptStep> ScriptSteps(const Script& script, const std::string& where) {
  std::vector<ScriptStep> steps;
  for (std::size_t r = 1; r < script.rows.size(); ++r) {
    const ScriptRow& row = script.rows[r];
    if (row[kCodeColumn].empty()) continue;
    const std::string at = where + ", line " + std::to_string(r) + ": ";
    const std::optional<int> code = WholeNumber(row[kCodeColumn]);
    if (!code || !IsScriptCode(*code))
      throw ScriptFileError(at + Quote(row[kCodeColumn]) + " is not an action code");
    ScriptStep step{static_cast<int>(r), *code, {}};
    for (int c = 1; c <= 5; ++c) {
      if (const std::string why = ValueProblem(*code, c, row[c]); !why.empty())
        throw ScriptFileError(at + why + " (column " + std::to_string(c) + ")");
      step.values[c - 1] = WholeNumber(row[c]);
    }
    steps.push_back(step);
  }
  return steps;
}

Script ReadScriptFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) throw ScriptFileError("File not found: " + path);
    throw ScriptFileError(path + ": " + std::strerror(errno));
  }
  // At most kMaxFileBytes + 1 bytes are read, so a larger file still reaches ParseScriptFile's
  // size check; binary mode keeps the CRs.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw ScriptFileError(path + ": the file cannot be read");
  // gcount is the number of bytes actually read, which trims the unused zeros of a short file.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseScriptFile(text, path);
}

// The check is case-sensitive: "a.QLS" becomes "a.QLS.qls".
std::string WithScriptExtension(std::string name) {
  constexpr std::string_view ext = ".qls";
  if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    name += ext;
  return name;
}

void SaveScriptFile(const std::string& path, const Script& script) {
  const std::string text = FormatScriptFile(script);
  try {
    ReplaceFileContents(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const ImageFileError& e) {
    // Write errors come back as ScriptFileError, so callers catch one kind of error.
    throw ScriptFileError(e.what());
  }
}

// Frame, text and texture are switched off during the steps. When any of them was chosen, the
// finishing is applied once at the end: a swap puts the last drawing into the source, and the
// finish-only style renders from it.
ScriptOutcome RunScript(const std::vector<ScriptStep>& steps, ScriptPanels& panels,
                        const std::function<void(const ScriptStep&)>& onStep) {
  // The source is copied before any step changes it; kRestoreSource and the final restore return
  // to this copy.
  const Raster original = panels.CurrentSource();
  const FinishingOptions chosen = panels.Options();
  FinishingOptions plain = chosen;
  plain.addFrame = plain.addText = plain.texture = false;
  panels.SetOptions(plain);
  const auto stopped = [&] {
    panels.SetOptions(chosen);
    return ScriptOutcome::Stopped;
  };
  for (const ScriptStep& step : steps) {
    if (onStep) onStep(step);
    if (step.code < kUsedStyles) {
      // A failed render ends the run and skips the remaining steps; the chosen options are put
      // back.
      if (!panels.RenderStep(step.code, step.values)) return stopped();
    } else {
      panels.Operation(step, original);
    }
  }
  panels.SetOptions(chosen);
  if (chosen.addFrame || chosen.addText || chosen.texture) {
    panels.Operation(ScriptStep{0, kSwap, {}}, original);
    if (!panels.RenderStep(kFinishOnlyStyle, {})) return stopped();
  }
  // The source the script started with is restored, so only the drawing keeps the script's result.
  panels.Operation(ScriptStep{0, kRestoreSource, {}}, original);
  return ScriptOutcome::Finished;
}

void ApplyScriptOperation(const ScriptStep& step, const Raster& original, ScriptPictures& p) {
  const auto record = [&](HistoryKind kind) {
    if (p.record) p.record(kind);
  };
  const auto resized = [](const Raster& picture, int w, int h) {
    Raster out(w, h);
    SmoothResize(picture, out);
    return out;
  };
  // An empty value counts as 0. A resize whose width or height is 1 or less leaves the picture as
  // it is.
  const int w = step.values[0].value_or(0);
  const int h = step.values[1].value_or(0);
  switch (step.code) {
    case kResizeSource:
      if (w <= 1 || h <= 1) return;
      // The size is checked before the new raster of that size is made.
      CheckPictureSize(w, h);
      p.ws.source = resized(p.ws.source, w, h);
      record(HistoryKind::Source);
      break;
    case kResizeDrawing:
      if (w <= 1 || h <= 1) return;
      CheckPictureSize(w, h);
      p.ws.drawing = resized(p.ws.drawing, w, h);
      record(HistoryKind::Drawing);
      break;
    case kAutoContrast:
      EqualizeHistogram(p.ws.source, 0.23f);
      AdaptiveSharpen(p.ws.source, p.ws.source, 25);
      record(HistoryKind::Source);
      break;
    case kRotateLeft:
    case kRotateRight:
      // As the main window's commands: both pictures turn.
      Rotate90(p.ws.source, step.code == kRotateRight ? 90 : -90);
      Rotate90(p.ws.drawing, step.code == kRotateRight ? 90 : -90);
      break;
    case kStoreSource:
      p.stored = p.ws.source;
      break;
    case kStoreDrawing:
      p.stored = p.ws.drawing;
      break;
    case kRetrieveToSource:
      // Retrieving with nothing stored returns early and changes nothing.
      if (!p.stored) return;
      p.ws.source = *p.stored;
      record(HistoryKind::Source);
      break;
    case kRetrieveToDrawing:
      if (!p.stored) return;
      p.ws.drawing = *p.stored;
      record(HistoryKind::Drawing);
      break;
    case kSwap:
      std::swap(p.ws.source, p.ws.drawing);
      record(HistoryKind::Source);
      record(HistoryKind::Drawing);
      break;
    case kRestoreSource:
      p.ws.source = original;
      record(HistoryKind::Source);
      break;
    // Unknown codes, style codes included, do nothing and skip the refresh below.
    default:
      return;
  }
  // After any change, the natural sizes and the source's mean colour are brought in line with the
  // new pictures.
  UpdateNaturalSizes(p.ws, p.shared);
  p.shared.sourceMean = SourceMeanColour(p.ws.source);
}

// Value cells left empty keep the style's defaults. The others are clamped to the slider's range,
// so 250 on a slider of 0..100 gives 100. The MAX read-outs are cleared.
bool ScriptOnWorkspace::RenderStep(int style, const std::array<std::optional<int>, 5>& values) {
  // The merge style needs two pictures of one size; the list then takes the frame-only row,
  // as the parameters window does.
  if (style == StyleOfRow(kMergeRow) &&
      (ws_.source.Width() != ws_.drawing.Width() || ws_.source.Height() != ws_.drawing.Height()))
    style = StyleOfRow(kFrameOnlyRow);
  const StyleEntry* entry = FindStyle(style);
  if (!entry) {
    failure_ = "style " + std::to_string(style) + " does not exist";
    return false;
  }
  host_.params = entry->Defaults();
  host_.maxShown = {};
  for (int n = 1; n <= 5; ++n)
    if (const std::optional<int> v = values[n - 1]) {
      const ParamSpec& spec = entry->Param(n);
      host_.params[n - 1] = std::clamp(*v, spec.min, spec.max);
    }
  // The stop flag is cleared before each render, so a stop left from an earlier step does not end
  // this one.
  host_.flags.stopRequested = false;
  failure_ = RenderStyleOrExplain(style, ws_, host_);
  return failure_.empty();
}

void ScriptOnWorkspace::Operation(const ScriptStep& step, const Raster& original) {
  // stored_ lives in the object, so a store and a later retrieve in another step see the same
  // picture. No history is recorded here.
  ScriptPictures pictures{ws_, host_.shared, stored_, {}};
  ApplyScriptOperation(step, original, pictures);
}

// The source is opened without a style, so the drawing starts as a copy of it. A failure is read
// from run.Failure(), not from RunScript's outcome, and `drawing` is set only on success.
std::string RunScriptWithJob(const std::vector<ScriptStep>& steps, const RenderJob& job,
                             Raster source, Raster& drawing) {
  PlainHost host;
  PrepareJobHost(job, host);
  Workspace ws;
  if (std::string bad = OpenJobSource(job, std::move(source), ws, host, std::nullopt); !bad.empty())
    return bad;
  ScriptOnWorkspace run(ws, host);
  RunScript(steps, run);
  if (!run.Failure().empty()) return run.Failure();
  drawing = std::move(ws.drawing);
  return {};
}

}  // namespace qy
