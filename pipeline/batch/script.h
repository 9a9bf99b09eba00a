#pragma once
// Scripts: a short program of lines, each a drawing style with its five sliders or an operation
// on the two pictures, kept in ".qls" files and run top to bottom on a picture. The script
// window and the `quillory script` command both use this model; the window runs its lines
// through its own panels, the command through ScriptOnWorkspace.
//
// The grid: 7 columns, row 0 the titles, lines in rows 1 and below (50 rows unless lines were
// inserted). Column 0 is the label shown (never read when running), columns 1..5 the values
// (a style's sliders, empty = leave the slider as it is; a resize's width and height in 1 and
// 2), column 6 the action code (empty = the line is skipped).
//
// The file: one value per line, lines ended by CR LF: the column count (7), the row count,
// then every cell column by column (all rows of column 0 from the title row, then column 1,
// ...), an empty cell an empty line.

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"
#include "pipeline/batch/batch.h"
#include "pipeline/model/history.h"
#include "pipeline/model/workspace.h"

namespace qy {

constexpr int kScriptColumns = 7;
constexpr int kScriptRows = 50;  // the title row and 49 lines
// A script of more lines than this is not one a person made with "Insert line".
constexpr int kMaxScriptRows = 10000;
constexpr int kCodeColumn = 6;

// The action codes of column 6 besides the styles 0..25.
enum ScriptCode : int {
  kResizeSource = 101,
  kAutoContrast = 102,
  kRotateLeft = 103,
  kRotateRight = 104,
  kStoreSource = 105,
  kStoreDrawing = 106,
  kRetrieveToSource = 107,
  kRetrieveToDrawing = 108,
  kResizeDrawing = 109,
  kSwap = 110,
  kRestoreSource = 111,
};

// Whether a code is one a line may hold: a style number or an operation.
bool IsScriptCode(int code);

class ScriptFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using ScriptRow = std::array<std::string, kScriptColumns>;

struct Script {
  std::vector<ScriptRow> rows;  // rows[0] holds the titles

  // An empty script of 49 lines with its titles ("Action", "1".."5", "").
  static Script Empty();
  bool operator==(const Script&) const = default;
};

// Empties line `row` (>= 1) and moves the lines below it up; the last line becomes empty.
void DeleteScriptLine(Script& script, int row);
// Adds a line at the end, moves line `row` (>= 1) and those below down and empties line `row`.
void InsertScriptLine(Script& script, int row);

// The file text of a script.
std::string FormatScriptFile(const Script& script);
// Parses file text; `fileName` names the file in errors, which give the line:
// "<file>, line <n>: ...". A damaged file (a count that is not a number or out of range, too
// few lines, an overlong line, control characters, an unknown action code, a value that is not
// a whole number or is out of range) is refused whole.
Script ParseScriptFile(std::string_view text, const std::string& fileName);
// Reads and parses a file; throws ScriptFileError naming the file.
Script ReadScriptFile(const std::string& path);
// Writes the file (through a temporary file renamed over it); throws ScriptFileError.
void SaveScriptFile(const std::string& path, const Script& script);
// The name with ".qls" added unless it ends in it.
std::string WithScriptExtension(std::string name);

// One line to run: its grid row, its action code and its values (columns 1..5).
struct ScriptStep {
  int row = 0;
  int code = 0;
  std::array<std::optional<int>, 5> values{};
};

// The lines to run in order, skipping those without a code. Throws ScriptFileError
// "<where>, line <row>: ..." for a code or value the run cannot take (`where` names the file
// or the window).
std::vector<ScriptStep> ScriptSteps(const Script& script, const std::string& where);

// What a run acts on. The window implements it with its panels and the render command of
// Draw!; ScriptOnWorkspace with a workspace and a plain host.
class ScriptPanels {
 public:
  virtual ~ScriptPanels() = default;
  // Renders `style` with the given sliders (empty: as they stand) and the options as they are
  // set. Returns false when the run must end (a stop was asked for, or the render failed).
  virtual bool RenderStep(int style, const std::array<std::optional<int>, 5>& values) = 0;
  // Runs an operation code (101..111; `original` is the source as it was when the run
  // started, for 111).
  virtual void Operation(const ScriptStep& step, const Raster& original) = 0;
  virtual Raster CurrentSource() const = 0;
  virtual FinishingOptions Options() const = 0;
  virtual void SetOptions(const FinishingOptions& options) = 0;
};

enum class ScriptOutcome { Finished, Stopped };

// Runs the lines: the frame, text and texture options are off while the lines run; when any
// was on, the final drawing is swapped to the source and finished once with style 14 ("Frame,
// texture and text only"); then the source as it was at the start comes back. A stopped step
// ends the run at once: no finishing, the pictures stay as they are, and the options are set
// back as they were (the user's choices are not lost to a stop). `onStep` (may be empty) is
// told of each line before it runs.
ScriptOutcome RunScript(const std::vector<ScriptStep>& steps, ScriptPanels& panels,
                        const std::function<void(const ScriptStep&)>& onStep = {});

// The style that only finishes the drawing.
constexpr int kFinishOnlyStyle = 14;

// The pictures of a run and the one stored picture, with the operations on them. `record`
// (may be empty) is called for each picture an operation changes, as the history records it.
struct ScriptPictures {
  Workspace& ws;
  // The natural sizes and the source's mean colour follow the pictures.
  SharedValues& shared;
  std::optional<Raster>& stored;
  std::function<void(HistoryKind)> record;
};
// Operation codes 101..111 on the pictures (the natural sizes follow).
void ApplyScriptOperation(const ScriptStep& step, const Raster& original, ScriptPictures& p);

// A run on a workspace with a plain host, every style through the render command. The sliders
// of a style start at its defaults; the options are the host's.
class ScriptOnWorkspace : public ScriptPanels {
 public:
  ScriptOnWorkspace(Workspace& ws, PlainHost& host) : ws_(ws), host_(host) {}
  bool RenderStep(int style, const std::array<std::optional<int>, 5>& values) override;
  void Operation(const ScriptStep& step, const Raster& original) override;
  Raster CurrentSource() const override { return ws_.source; }
  FinishingOptions Options() const override { return host_.options; }
  void SetOptions(const FinishingOptions& options) override { host_.options = options; }
  // Why the last render could not run ("" when it ran).
  const std::string& Failure() const { return failure_; }

 private:
  Workspace& ws_;
  PlainHost& host_;
  std::optional<Raster> stored_;
  std::string failure_;
};

// A headless run on one picture: the job's options, finishing settings, texture, source edits
// and seed (its style and sliders are not used). The final drawing goes to `drawing`;
// returns "" or why the run failed.
std::string RunScriptWithJob(const std::vector<ScriptStep>& steps, const RenderJob& job,
                             Raster source, Raster& drawing);

}  // namespace qy
