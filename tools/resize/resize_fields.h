#pragma once
// The resize window's boxes as plain values: the width and height in pixels and in percent,
// the two scroll bars, "Keep image ratio" and "Desktop size". Every handler of the window is a
// method here, so the arithmetic (the ratio taken to three decimals, the percent caps, the
// scroll bars' ranges) is tested without a window.

#include <string>
#include <utility>

namespace qy {

class ResizeFields {
 public:
  // Activation: the present size, 100 %, the ratio kept, not the desktop size.
  void Activate(int sourceWidth, int sourceHeight);

  // A key released in a box, with the box's text as it now stands.
  void TypeWidth(const std::string& text);
  void TypeHeight(const std::string& text);
  void TypeWidthPercent(const std::string& text);
  void TypeHeightPercent(const std::string& text);
  // The user moved a scroll bar.
  void ScrollWidth(int position);
  void ScrollHeight(int position);
  void SetKeepRatio(bool keep);
  // Ticking takes the desktop's size (and unticks the ratio); unticking changes nothing else.
  void SetDesktopSize(bool desktop, int desktopWidth, int desktopHeight);

  // The size OK resizes to: the pixel boxes, or the present size when either is not a number.
  std::pair<int, int> Chosen() const;

  // The largest size a box or scroll bar takes: three times the present size, and never a row
  // beyond the raster model's width.
  int MaxWidth() const;
  int MaxHeight() const;

  const std::string& Width() const { return width_; }
  const std::string& Height() const { return height_; }
  const std::string& WidthPercent() const { return widthPercent_; }
  const std::string& HeightPercent() const { return heightPercent_; }
  int WidthScroll() const { return widthScroll_; }
  int HeightScroll() const { return heightScroll_; }
  bool KeepRatio() const { return keepRatio_; }
  bool DesktopSize() const { return desktopSize_; }

 private:
  // One side of the window: its boxes, scroll bar and present size.
  struct Side {
    std::string* pixels;
    std::string* percent;
    int* scroll;
    int source;
    int max;
  };
  Side WidthSide();
  Side HeightSide();
  void TypePixels(Side side, const std::string& text);
  void TypePercent(Side side, const std::string& text);
  // After a change of the width (2) or the height (1): the other side follows while the ratio
  // is kept, then both scroll bars follow the pixel boxes.
  void Synchronize(int which);
  static int ScrollPosition(int value, int max);

  int sourceWidth_ = 1, sourceHeight_ = 1;
  std::string width_ = "1", height_ = "1", widthPercent_ = "100", heightPercent_ = "100";
  int widthScroll_ = 1, heightScroll_ = 1;
  bool keepRatio_ = true, desktopSize_ = false;
};

}  // namespace qy
