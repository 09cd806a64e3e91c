#pragma once

#include "display/gl/TexelRegions.h"

namespace display {

// Gathers TexelRegions from the rows of a texture, top row first.
class TexelRegionFinder {
 public:
  explicit TexelRegionFinder(int width) : width_(width) {}

  // Row y: whether all its texels have full alpha, and the first and last
  // column with any alpha (first > last when none has).
  void addRow(int y, bool solid, int firstShown, int lastShown) {
    if (firstShown <= lastShown) {
      if (!anyShown_) found_.visibleTop = y;
      anyShown_ = true;
      found_.visibleBottom = y + 1;
      left_ = firstShown < left_ ? firstShown : left_;
      right_ = lastShown + 1 > right_ ? lastShown + 1 : right_;
    }
    runStart_ = solid ? (inRun_ ? runStart_ : y) : runStart_;
    inRun_ = solid;
    if (solid && y + 1 - runStart_ > found_.solidBottom - found_.solidTop) {
      found_.solidTop = runStart_;
      found_.solidBottom = y + 1;
    }
  }
  TexelRegions result() const {
    TexelRegions regions = found_;
    regions.visibleLeft = anyShown_ ? left_ : 0;
    regions.visibleRight = anyShown_ ? right_ : 0;
    return regions;
  }

 private:
  int width_;
  TexelRegions found_;
  bool anyShown_ = false;
  int left_ = width_, right_ = 0;
  bool inRun_ = false;
  int runStart_ = 0;
};

}  // namespace display
