/*
 * Keeps the resize window's boxes, percents and scroll positions consistent as plain strings and
 * integers, without any widgets. Each public handler edits one side through a Side of pointers
 * into the members, then calls Synchronize so the other side follows while the ratio is kept.
 * Afterwards both scroll bars follow the pixel boxes. Activate must run first: it sets the source
 * size that every percent and maximum divides or multiplies by.
 */
#include "tools/resize/resize_fields.h"

#include <algorithm>
#include <climits>

#include "graphics/core/raster.h"
#include "pipeline/model/source_tools.h"

namespace qy {

namespace {

// A box that fails the number test counts as 0, so Synchronize can always compute the other side.
int Value(const std::string& box) {
  return IsNumber(box) ? BoxValue(box, INT_MAX) : 0;
}

}  // namespace

void ResizeFields::Activate(int sourceWidth, int sourceHeight) {
  // At least 1 on each side, so the percent divisions below never divide by zero.
  sourceWidth_ = std::max(1, sourceWidth);
  sourceHeight_ = std::max(1, sourceHeight);
  width_ = std::to_string(sourceWidth_);
  height_ = std::to_string(sourceHeight_);
  widthPercent_ = heightPercent_ = "100";
  widthScroll_ = sourceWidth_;
  heightScroll_ = sourceHeight_;
  desktopSize_ = false;
  keepRatio_ = true;
}

int ResizeFields::MaxWidth() const {
  // The percent cap is divided by 100 before the multiplication, so any remainder of the cap below
  // 100 is dropped. The width is also held to the row limit.
  return std::min(kMaxResizePercent / 100 * sourceWidth_, kMaxRowPixels);
}

int ResizeFields::MaxHeight() const {
  return kMaxResizePercent / 100 * sourceHeight_;
}

int ResizeFields::ScrollPosition(int value, int max) {
  // A non-positive max still gives the range [1, 1], so the result is always at least 1.
  return std::clamp(value, 1, std::max(1, max));
}

ResizeFields::Side ResizeFields::WidthSide() {
  return {&width_, &widthPercent_, &widthScroll_, sourceWidth_, MaxWidth()};
}

ResizeFields::Side ResizeFields::HeightSide() {
  return {&height_, &heightPercent_, &heightScroll_, sourceHeight_, MaxHeight()};
}

void ResizeFields::TypePixels(Side s, const std::string& text) {
  *s.pixels = text;
  if (!IsNumber(text)) {
    // Anything but digits gives the present size back.
    *s.pixels = std::to_string(s.source);
    *s.scroll = s.source;
    *s.percent = "100";
  }
  // An empty box that passed the number test is read as 0.
  if (s.pixels->empty()) s.pixels->assign(1, '0');
  int value = BoxValue(*s.pixels, INT_MAX);
  // Only the box is clamped to the maximum. A value of 0 stays 0 in the box, while the scroll bar
  // shows 1.
  if (value > s.max) {
    value = s.max;
    *s.pixels = std::to_string(value);
  }
  *s.scroll = ScrollPosition(value, s.max);
  *s.percent = std::to_string(static_cast<long long>(value) * 100 / s.source);
}

void ResizeFields::TypePercent(Side s, const std::string& text) {
  *s.percent = text;
  if (!IsNumber(text)) {
    *s.pixels = std::to_string(s.source);
    *s.scroll = s.source;
    *s.percent = "100";
  }
  if (s.percent->empty()) s.percent->assign(1, '0');
  int percent = BoxValue(*s.percent, INT_MAX);
  if (percent > kMaxResizePercent) {
    percent = kMaxResizePercent;
    *s.percent = std::to_string(percent);
  }
  // The scroll bar keeps the pixels within its range (0 % gives 1); the box shows its position.
  *s.scroll = ScrollPosition(PercentOfSide(percent, s.source), s.max);
  *s.pixels = std::to_string(*s.scroll);
}

void ResizeFields::TypeWidth(const std::string& text) {
  TypePixels(WidthSide(), text);
  Synchronize(2);
  // Any typed change unticks "Desktop size".
  desktopSize_ = false;
}

void ResizeFields::TypeHeight(const std::string& text) {
  TypePixels(HeightSide(), text);
  Synchronize(1);
  desktopSize_ = false;
}

void ResizeFields::TypeWidthPercent(const std::string& text) {
  TypePercent(WidthSide(), text);
  Synchronize(2);
  desktopSize_ = false;
}

void ResizeFields::TypeHeightPercent(const std::string& text) {
  TypePercent(HeightSide(), text);
  Synchronize(1);
  desktopSize_ = false;
}

void ResizeFields::ScrollWidth(int position) {
  // The position comes from the scroll bar, which is already held to [1, max], so it is not
  // clamped again.
  width_ = std::to_string(position);
  widthPercent_ = std::to_string(static_cast<long long>(position) * 100 / sourceWidth_);
  Synchronize(2);
  desktopSize_ = false;
}

void ResizeFields::ScrollHeight(int position) {
  height_ = std::to_string(position);
  heightPercent_ = std::to_string(static_cast<long long>(position) * 100 / sourceHeight_);
  Synchronize(1);
  desktopSize_ = false;
}

void ResizeFields::SetKeepRatio(bool keep) {
  keepRatio_ = keep;
  // Unticking leaves the boxes and "Desktop size" as they are.
  if (!keep) return;
  // The height follows the width.
  Synchronize(2);
  desktopSize_ = false;
}

void ResizeFields::SetDesktopSize(bool desktop, int desktopWidth, int desktopHeight) {
  desktopSize_ = desktop;
  if (!desktop) return;
  keepRatio_ = false;
  // The boxes show the desktop size even beyond the maximum; only the scroll positions are
  // clamped.
  width_ = std::to_string(desktopWidth);
  height_ = std::to_string(desktopHeight);
  widthScroll_ = ScrollPosition(desktopWidth, MaxWidth());
  heightScroll_ = ScrollPosition(desktopHeight, MaxHeight());
  widthPercent_ = std::to_string(static_cast<long long>(desktopWidth) * 100 / sourceWidth_);
  heightPercent_ = std::to_string(static_cast<long long>(desktopHeight) * 100 / sourceHeight_);
}

void ResizeFields::Synchronize(int which) {
  if (keepRatio_) {
    // The ratio is taken to three decimals first, as the window always did.
    if (which == 2) {
      height_ = std::to_string(KeptRatioSide(Value(width_), sourceWidth_, sourceHeight_));
      // The percent text is copied as it stands rather than recomputed from the rounded pixels.
      heightPercent_ = widthPercent_;
    } else {
      width_ = std::to_string(KeptRatioSide(Value(height_), sourceHeight_, sourceWidth_));
      widthPercent_ = heightPercent_;
    }
  }
  widthScroll_ = ScrollPosition(Value(width_), MaxWidth());
  heightScroll_ = ScrollPosition(Value(height_), MaxHeight());
}

std::pair<int, int> ResizeFields::Chosen() const {
  // Both sides fall back together when either box is not a number.
  if (!IsNumber(width_) || !IsNumber(height_)) return {sourceWidth_, sourceHeight_};
  return {BoxValue(width_, INT_MAX), BoxValue(height_, INT_MAX)};
}

}  // namespace qy
