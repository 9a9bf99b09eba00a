// Draw! in the main window against the same render without windows. The window's render adds
// the partial pictures, the progress line and the history entry on top of the style; they
// should cost little. Both run the style with its default parameters on the benchmark
// photograph, on the offscreen platform, on every core (QUILLORY_THREADS as usual).
//
//   build/quillory-bench --benchmark_filter='Draw' --benchmark_min_time=1x

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <cstdlib>

#include "bench/photo.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "workspace/file_commands.h"
#include "workspace/main_window.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"

namespace qy {
namespace {

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "quillory-bench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // never destroyed
}

// The render the command line makes: the style on a plain host with its defaults.
void BM_DrawWithoutWindow(benchmark::State& state) {
  const int style = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Workspace ws{bench::Photo(), bench::Photo()};
    PlainHost host(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
    UpdateNaturalSizes(ws, host);
    host.shared.sourceMean = SourceMeanColour(ws.source);
    state.ResumeTiming();
    RenderStyle(style, ws, host);
    benchmark::DoNotOptimize(ws.drawing.ScanLine(0));
  }
}

// Draw! pressed in the parameters window until the controller reports the render finished
// (the drawing shown and its history entry made). Draw! arms the render command with 400 ms,
// which lets a preview under way stop and the window settle; the time is counted from the
// render's start, so that it compares with the render without windows.
void BM_DrawInWindow(benchmark::State& state) {
  const int style = static_cast<int>(state.range(0));
  EnsureApplication();
  if (bench::PhotoPath().empty()) {
    state.SkipWithError("no photograph to open");
    return;
  }
  MainWindow main;
  main.resize(1000, 640);
  main.show();
  const WindowParts parts = main.Parts();
  if (!parts.files->LoadImageFile(QString::fromStdString(bench::PhotoPath()))) {
    state.SkipWithError("the photograph did not open");
    return;
  }
  parts.parameters->ShowWindow();
  parts.parameters->ChooseRow(RowOfStyle(style));
  auto* draw = parts.parameters->findChild<QPushButton*>("SpeedButton1");
  for (auto _ : state) {
    state.PauseTiming();
    // Let the preview of the chosen style and the window's start-up work settle first.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    QEventLoop loop;
    QObject::connect(&main.Render(), &RenderController::renderFinished, &loop, &QEventLoop::quit);
    QTimer limit;  // a render that never reports back fails the run instead of hanging it
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(10 * 60 * 1000);
    QElapsedTimer clock;
    QObject::connect(&main.Render(), &RenderController::renderStarting, &loop,
                     [&] { clock.start(); });
    state.ResumeTiming();
    draw->click();
    loop.exec();
    if (!limit.isActive() || !clock.isValid()) {
      state.SkipWithError("the render did not finish in ten minutes");
      return;
    }
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
  }
}

// A fast style, a pencil, a painting and a geometric style, each rendered once.
void Styles(benchmark::internal::Benchmark* b) {
  b->Arg(3)->Arg(0)->Arg(7)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DrawWithoutWindow)->Apply(Styles)->UseRealTime();
BENCHMARK(BM_DrawInWindow)->Apply(Styles)->UseManualTime();

}  // namespace
}  // namespace qy
