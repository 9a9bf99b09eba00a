#pragma once
// Tone and colour: point operations on brightness, contrast and saturation, a tile-wise local
// contrast built on them, and the soften-and-texture finish that most styles end with.
//
// Amounts are percent, usually -100..100, but any integer is accepted: intermediate results are
// computed in 64 bits and clamped to 0..255.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// In place: amount <= 0 darkens, c + amount * c / 100; amount > 0 lightens,
// c + amount * (255 - c) / 100. -100 gives black, 100 white, 0 changes nothing.
void ChangeBrightness(Raster& raster, int amount);

// Every channel c becomes c + amount * (c - pivot) / 100: away from the pivot value for
// amount > 0, toward it for amount < 0. Pumps no messages.
void ChangeContrast(Raster& raster, int pivot, int amount);

// Every channel c becomes c + amount * (c - grey) / 100 with grey = (R + G + B) / 3 of its
// pixel: -100 gives grey, positive amounts saturate. After each row messages are pumped unless
// a preview runs; on a stop request the rows done so far keep the change, the rest stay as
// they were.
void ChangeSaturation(Raster& raster, int amount, Host& host);

// Contrast by 10 x 10 tiles around a running mean brightness (it moves half-way toward each
// tile's mean, restarting at 127 on every tile row), with amount / 2 percent, in two passes:
// tiles aligned to (0, 0), then tiles offset by (5, 5). Only whole tiles are changed: pixels
// right of or below the last whole tile of both passes keep their values. Progress is shown
// only for amount 20. After each tile row messages are pumped unless a preview runs, and a stop
// request ends the operation; the second pass also ends on a stop request after any tile.
// Callers pass amount >= 0 (a negative amount is halved as an unsigned 32-bit value).
void LocalContrast(Raster& raster, int amount, Host& host);

// dst := copy of src, then softened with SoftBlur when "Soften edges" is ticked, then textured
// when "Texture" is ticked: every pixel but row 0 and column 0 becomes c + a - t * a / 128
// (a = 64, 128, 256 for the light, normal and strong texture; t the paper texture's pixel,
// the texture repeating every width - 1 columns and height - 1 rows). Mid-grey 128 in the
// texture leaves a pixel unchanged. src and dst may be the same raster.
void ApplySoftenAndTexture(const Raster& src, Raster& dst, Host& host);

// The texture step of ApplySoftenAndTexture alone, in place: nothing unless "Texture" is
// ticked (the "Soften edges" option is not consulted).
void ApplyTexture(Raster& raster, Host& host);

}  // namespace qy
