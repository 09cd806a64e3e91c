#pragma once
// Two-colour grids of equal cells: a checkerboard, or vertical stripes when
// alternation is off. A width or height of -1 means the game's size. A cell
// size of 0 or less gives no grid (null), never an endless loop.
#include <cstdint>

#include "brindlekit/BkSprite.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkGridOverlay {
 public:
  BkGridOverlay() = delete;
  // The three operations by name, as statics of the class. Idempotent.
  static void registerClass();

  static rt::Ref<BkSprite> create(int32_t cellWidth, int32_t cellHeight, int32_t width = -1, int32_t height = -1,
                                  bool alternate = true, uint32_t color1 = 0xFFE7E6E6u, uint32_t color2 = 0xFFD9D5D5u);
  static rt::Ref<display::BitmapData> createGrid(int32_t cellWidth, int32_t cellHeight, int32_t width, int32_t height,
                                                 bool alternate = true, uint32_t color1 = 0xFFE7E6E6u,
                                                 uint32_t color2 = 0xFFD9D5D5u);
  static rt::Ref<BkSprite> overlay(const rt::Ref<BkSprite>& sprite, int32_t cellWidth, int32_t cellHeight,
                                   int32_t width = -1, int32_t height = -1, bool alternate = true,
                                   uint32_t color1 = 0x88E7E6E6u, uint32_t color2 = 0x88D9D5D5u);
};

}  // namespace brindlekit
