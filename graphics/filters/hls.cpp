#include "graphics/filters/hls.h"

#include <algorithm>

namespace qy {
namespace {

constexpr int kHlsMax = 240;  // top of the hue, luminance and saturation scales
constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3;  // what greys report as hue

// One channel's level (0..240) on the hue circle between the two luminance bounds m1 <= m2:
// rising over the first sixth of the circle from the channel's own hue, flat at m2 for the
// next third, falling over the next sixth, and m1 for the remaining third. Halves round up.
int HueLevel(int m1, int m2, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return m1 + ((m2 - m1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return m2;
  if (hue < kHlsMax * 2 / 3)
    return m1 + ((m2 - m1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return m1;
}

// A level 0..240 on the channel scale 0..255, rounded half up.
int ToChannel(int level) {
  return ClampByte((level * kRgbMax + kHlsMax / 2) / kHlsMax);
}

}  // namespace

Hls ColorRGBToHLS(TColor colour) {
  const int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
  const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
  Hls out;
  // (max + min) / 2 rescaled from 0..255 to 0..240, rounded half up.
  out.luminance = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  if (cMax == cMin) {
    out.hue = kUndefinedHue;
    out.saturation = 0;
    return out;
  }
  const int delta = cMax - cMin;
  if (out.luminance <= kHlsMax / 2) {
    out.saturation = (delta * kHlsMax + (cMax + cMin) / 2) / (cMax + cMin);
  } else {
    const int rest = 2 * kRgbMax - cMax - cMin;
    out.saturation = (delta * kHlsMax + rest / 2) / rest;
  }
  // Each channel's distance from the maximum in sixths of the circle (0..40), rounded.
  const int rDelta = ((cMax - r) * (kHlsMax / 6) + delta / 2) / delta;
  const int gDelta = ((cMax - g) * (kHlsMax / 6) + delta / 2) / delta;
  const int bDelta = ((cMax - b) * (kHlsMax / 6) + delta / 2) / delta;
  int hue;
  if (r == cMax)
    hue = bDelta - gDelta;
  else if (g == cMax)
    hue = kHlsMax / 3 + rDelta - bDelta;
  else
    hue = kHlsMax * 2 / 3 + gDelta - rDelta;
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  out.hue = hue;
  return out;
}

TColor ColorHLSToRGB(int hue, int luminance, int saturation) {
  if (saturation == 0) {
    const int grey = ClampByte(luminance * kRgbMax / kHlsMax);
    return RGB(grey, grey, grey);
  }
  // The channel levels lie between m1 and m2, centred on the luminance.
  int m2;
  if (luminance <= kHlsMax / 2)
    m2 = (luminance * (kHlsMax + saturation) + kHlsMax / 2) / kHlsMax;
  else
    m2 = luminance + saturation - (luminance * saturation + kHlsMax / 2) / kHlsMax;
  const int m1 = 2 * luminance - m2;
  return RGB(ToChannel(HueLevel(m1, m2, hue + kHlsMax / 3)), ToChannel(HueLevel(m1, m2, hue)),
             ToChannel(HueLevel(m1, m2, hue - kHlsMax / 3)));
}

}  // namespace qy
