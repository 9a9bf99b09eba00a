#pragma once
// Resampling of one raster into another of a given size, and quarter turns.
//
// Both resamplers are bilinear in fixed point: SmoothResize with 16-bit fractions (its two row
// weights add up to 65537, so a uniform area keeps its value after the truncating shift), and
// the faster SmoothResizeFast with 15-bit fractions. Positions step from the first source
// pixel by (source length - 1) / destination length. Near the last source row and column
// (extreme enlargement) the neighbour index is held at the last one.
//
// Small rasters: a source of one row or column is sampled by repeating that row or column; an
// empty source or destination leaves the destination unchanged. Nothing is read outside either
// raster.

#include "graphics/core/raster.h"

namespace qy {

// a * b / c in 64 bits, rounded to the nearest integer with halves away from zero; c != 0.
long long MulDiv(long long a, long long b, long long c);

// dst (its size set by the caller) receives src resampled to that size; equal sizes give a
// plain copy.
void SmoothResize(const Raster& src, Raster& dst);

// The same with 15-bit weights and steps truncated instead of rounded; no equal-size shortcut.
void SmoothResizeFast(const Raster& src, Raster& dst);

// A quarter turn: clockwise for degrees = 90, counter-clockwise for any other value. Width and
// height are exchanged; the drawing state (pen, brush) is kept.
void Rotate90(Raster& raster, int degrees);

}  // namespace qy
