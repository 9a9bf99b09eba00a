// Drawing a 24 MP picture in a main-window view (1000 x 700 pixels) at several zooms: what a
// paint costs once the zoom has settled, right after a zoom change, and while panning, and what
// the first zoomed-out paint of a new picture costs (its pyramid of halved copies). The picture
// is the benchmark photograph enlarged to 6000 x 4000. Runs on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "bench/photo.h"
#include "graphics/filters/resample.h"
#include "workspace/picture_view.h"

namespace qy {
namespace {

QApplication& App() {
  static QApplication* app = [] {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quillory-bench";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);  // never destroyed, as in the tests
  }();
  return *app;
}

const Raster& Photo24() {
  static const Raster big = [] {
    Raster r(6000, 4000);
    SmoothResize(bench::Photo(), r);
    return r;
  }();
  return big;
}

struct View {
  QApplication& app = App();  // before the view
  PictureView view;
  QImage target{1000, 700, QImage::Format_RGB32};
  explicit View(int zoom) {
    view.resize(1000, 700);
    view.ShowRaster(Photo24());
    SetZoom(zoom);
  }
  void SetZoom(int zoom) {
    view.SetDisplaySize(QSize(6000 * zoom / 100, 4000 * zoom / 100));
    view.SetPosition(
        QPoint((1000 - view.DisplaySize().width()) / 2, (700 - view.DisplaySize().height()) / 2));
  }
  void Paint() { view.render(&target); }
  void Settle() {
    Paint();
    QCoreApplication::processEvents();
    for (int i = 0; i < 30; ++i) {  // the settled copy is made 120 ms after the last change
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Paint();
  }
};

// A repaint at a settled zoom (panning and window updates).
void BM_ViewPaintSettled(benchmark::State& state) {
  View v(static_cast<int>(state.range(0)));
  v.Settle();
  int dx = 1;
  for (auto _ : state) {
    v.view.SetPosition(v.view.Position() + QPoint(dx, 0));
    dx = -dx;
    v.Paint();
  }
}
BENCHMARK(BM_ViewPaintSettled)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

// A paint right after the zoom changed by one animation step (the zoom animation's frames).
void BM_ViewPaintZooming(benchmark::State& state) {
  const int zoom = static_cast<int>(state.range(0));
  View v(zoom);
  v.Paint();  // the pyramid exists
  int z = zoom;
  for (auto _ : state) {
    z = z == zoom ? zoom + 1 : zoom;
    v.SetZoom(z);
    v.Paint();
  }
}
BENCHMARK(BM_ViewPaintZooming)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(80)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

// The first zoomed-out paint of a new picture: the pyramid is built.
void BM_ViewFirstPaintOfNewPicture(benchmark::State& state) {
  View v(15);
  for (auto _ : state) {
    v.view.PictureChanged();
    v.Paint();
  }
}
BENCHMARK(BM_ViewFirstPaintOfNewPicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
