#pragma once
// A board of square two-coloured tiles: one pixel per tile scaled up to the
// tile size, which is the lesser of the requested sides (made even, or a
// multiple of a base size, on request).
#include <cstdint>

#include "brindlekit/addons/ui/BkUISprite.h"

namespace brindlekit {

class BkUITileTest : public BkUISprite {
 public:
  BkUITileTest(double x, double y, int32_t tileWidth, int32_t tileHeight, int32_t tilesWide, int32_t tilesTall,
               uint32_t color1 = 0x00808080, uint32_t color2 = 0x00C4C4C4, bool floorToEven = false);
  void construct() override;
  // The board is rebuilt at its stored tile size; the requested size is not
  // taken (a changed floorToEven or baseTileSize shows).
  void resize(double width, double height) override;

  void makeTiles(int32_t tileWidth, int32_t tileHeight, int32_t tilesWide, int32_t tilesTall,
                 uint32_t color1 = 0xFF808080, uint32_t color2 = 0xFFC4C4C4);
  rt::Ref<BkPoint> constrain(double width, double height) const;
  int32_t get_widthInTiles() const { return _tilesWide; }
  int32_t get_heightInTiles() const { return _tilesTall; }

  int32_t tileWidth;
  int32_t tileHeight;
  int32_t _tilesWide = 2;
  int32_t _tilesTall = 2;
  uint32_t _color1 = 0;
  uint32_t _color2 = 0;
  bool floorToEven = false;
  int32_t baseTileSize = -1;
};

}  // namespace brindlekit
