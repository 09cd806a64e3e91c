#pragma once
// Frames that are the cells of a regular grid, stored row by row: the tile
// in row r and column c has index r * numCols + c. A grid is cut once per
// graphic and cut parameters; the factories find an equal cut first.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"

namespace brindlekit {

class BkTileFrames : public BkFramesCollection {
 public:
  explicit BkTileFrames(rt::Ref<BkGraphic> parent, rt::Ref<BkPoint> border = nullptr);

  // The points and rectangles passed in are taken over (rounded in place and kept).
  static rt::Ref<BkTileFrames> fromGraphic(const rt::Ref<BkGraphic>& graphic, rt::Ref<BkPoint> tileSize,
                                           rt::Ref<BkRect> region = nullptr, rt::Ref<BkPoint> tileSpacing = nullptr);
  static rt::Ref<BkTileFrames> fromRectangle(const BkGraphicAsset& graphic, rt::Ref<BkPoint> tileSize,
                                             rt::Ref<BkRect> region = nullptr,
                                             rt::Ref<BkPoint> tileSpacing = nullptr);
  // The tiles copied apart into a new cached bitmap, with `spacing` between
  // them and a border repeating each tile's edge; the frames are the tiles
  // without their border.
  static rt::Ref<BkTileFrames> fromBitmapAddSpacesAndBorders(const BkGraphicAsset& graphic,
                                                             const rt::Ref<BkPoint>& tileSize,
                                                             const rt::Ref<BkPoint>& tileSpacing = nullptr,
                                                             const rt::Ref<BkPoint>& border = nullptr,
                                                             const rt::Ref<BkRect>& region = nullptr);
  static rt::Ref<BkTileFrames> fromFrameAddSpacesAndBorders(const rt::Ref<BkFrame>& frame,
                                                            const rt::Ref<BkPoint>& tileSize,
                                                            const rt::Ref<BkPoint>& tileSpacing = nullptr,
                                                            const rt::Ref<BkPoint>& border = nullptr);
  static rt::Ref<BkTileFrames> fromFrame(const rt::Ref<BkFrame>& frame, rt::Ref<BkPoint> tileSize,
                                         rt::Ref<BkPoint> tileSpacing = nullptr);
  // Null for an empty array, or frames of different graphics or source sizes.
  static rt::Ref<BkTileFrames> fromFrames(const std::vector<rt::Ref<BkFrame>>& frames);
  static rt::Ref<BkTileFrames> fromAtlasByPrefix(const rt::Ref<BkFramesCollection>& atlas, const std::string& prefix);
  static rt::Ref<BkTileFrames> combineTileSets(const std::vector<BkGraphicAsset>& assets,
                                               const rt::Ref<BkPoint>& tileSize,
                                               const rt::Ref<BkPoint>& spacing = nullptr,
                                               const rt::Ref<BkPoint>& border = nullptr);
  // Paints every tile of the sets into one new bitmap laid out in a near-square
  // grid. Null when no set has a first frame or the tiles have no area.
  static rt::Ref<BkTileFrames> combineTileFrames(const std::vector<rt::Ref<BkTileFrames>>& tileSets,
                                                 const rt::Ref<BkPoint>& spacing = nullptr,
                                                 const rt::Ref<BkPoint>& border = nullptr);
  static rt::Ref<BkTileFrames> findFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkPoint>& tileSize,
                                         const rt::Ref<BkRect>& region = nullptr,
                                         const rt::Ref<BkFrame>& atlasFrame = nullptr,
                                         const rt::Ref<BkPoint>& tileSpacing = nullptr,
                                         const rt::Ref<BkPoint>& border = nullptr);

  rt::Ref<BkFrame> getByTilePosition(int32_t column, int32_t row) const;
  bool equals(const rt::Ref<BkPoint>& tileSize, const rt::Ref<BkRect>& region = nullptr,
              const rt::Ref<BkFrame>& atlasFrame = nullptr, const rt::Ref<BkPoint>& tileSpacing = nullptr,
              const rt::Ref<BkPoint>& border = nullptr) const;
  rt::Ref<BkFramesCollection> addBorder(const rt::Ref<BkPoint>& border) override;
  void destroy() override;

  rt::Ref<BkFrame> atlasFrame;
  rt::Ref<BkRect> region;
  rt::Ref<BkPoint> tileSize;
  rt::Ref<BkPoint> tileSpacing;
  int32_t numRows = 0;
  int32_t numCols = 0;
};

}  // namespace brindlekit
