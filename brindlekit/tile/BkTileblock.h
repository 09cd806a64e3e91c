#pragma once
// A static block of scenery: a sprite whose own bitmap is a rectangle filled
// with tiles stamped from a tile sheet, some cells left empty at random. It
// does not move and is not updated.
#include <cstdint>

#include "brindlekit/BkSprite.h"

namespace brindlekit {

class BkFramesCollection;

class BkTileblock : public BkSprite {
 public:
  // The brush holding the tile frames; null until tiles are loaded.
  rt::Ref<BkSprite> tileSprite;

  BkTileblock(int32_t x, int32_t y, int32_t width, int32_t height);
  void construct() override;
  static void registerClass();

  void destroy() override;
  // Cuts the graphic into tiles (0: the lesser side, square) and draws the
  // block with them; about empties / (frames + empties) of the cells stay
  // transparent.
  BkTileblock& loadTiles(const BkGraphicAsset& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                         int32_t empties = 0);
  BkTileblock& loadFrames(const rt::Ref<BkFramesCollection>& tileFrames, int32_t empties = 0);
  // Draws the frame (wrapped by the number of frames) over one cell. Before
  // any tiles were loaded there is no brush, and nothing is drawn.
  void setTile(int32_t x, int32_t y, int32_t index);

 private:
  int32_t _blockWidth;
  int32_t _blockHeight;
  int32_t brushWidth() const;
  int32_t brushHeight() const;
};

}  // namespace brindlekit
