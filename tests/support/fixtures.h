#pragma once
// Pictures and checksums shared by the tests.

#include <cstdint>
#include <vector>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy::test {

// A deterministic photo-like picture: smooth sky and ground gradients, a sun disc, a house with
// hard edges, a tree and some seeded grain, so that edge and flat-area code paths all run.
Raster PhotoFixture(int width, int height);

// FNV-1a 64 over the size and the pixel bytes.
std::uint64_t Checksum(const Raster& raster);

// A raster of one colour.
Raster Uniform(int width, int height, TColor colour);

// A host that counts message pumps, records progress, and requests a stop at the pump whose
// number (1-based) is stopAtPump (0: never).
class CountingHost : public PlainHost {
 public:
  void ProcessMessages() override {
    ++pumps;
    if (stopAtPump != 0 && pumps >= stopAtPump) flags.stopRequested = true;
  }

  int pumps = 0;
  int stopAtPump = 0;
  std::vector<int> progress;  // every percentage shown; 100 also for the closing call
  int progressOpened = 0, progressClosed = 0;

 protected:
  void OnProgress(ProgressEvent event, int percent) override {
    if (event == ProgressEvent::Open) ++progressOpened;
    if (event == ProgressEvent::Close) ++progressClosed;
    if (event != ProgressEvent::Open) progress.push_back(percent);
  }
};

}  // namespace qy::test
