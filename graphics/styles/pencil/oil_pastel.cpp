/*
 * Draws the oil pastel sketch by passing source, dest and host unchanged to the shared
 * StampPainting loop with StampStyle::OilPastel.
 */
#include "graphics/styles/pencil/oil_pastel.h"

#include "graphics/styles/brushstroke/brushstroke_paintings.h"

namespace qy {

void OilPastelSketch(const Raster& source, Raster& dest, Host& host) {
  StampPainting(source, dest, StampStyle::OilPastel, host);
}

}  // namespace qy
