/*
 * Cuts a graphic, or one frame of it, into a grid of equally sized tiles, and can also build such
 * a set from existing frames or by painting several sets into one new bitmap. The grid factories
 * look for an equal cached set first, then round the measures, count the cells and add frames row
 * by row, an order getByTilePosition() relies on. Spaced and bordered sets go through a separately
 * cached bitmap and end in addBorder(), which shaves each tile. Region, size and spacing objects
 * are owned by the set and returned to their pools in destroy().
 */
#include "brindlekit/graphics/frames/BkTileFrames.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/util/BkBitmapDataUtil.h"
#include "display/BitmapData.h"

namespace brindlekit {

namespace {

bool near(double a, double b) { return std::abs(a - b) <= BkFramesCollection::EPSILON; }

// Truncation toward zero that stays defined for values no 32-bit int holds.
int32_t truncated(double value) {
  // Written as a negated test so that NaN, for which any comparison fails, gives 0 as well as
  // infinities and values that are too large.
  if (!(std::abs(value) < 2147483648.0)) return 0;
  return static_cast<int32_t>(value);
}

// Cells that fit in `extent` when each takes `tile` plus `spacing`; one cell
// for a tile of size 0.
int32_t cellCount(double extent, double tile, double spacing) {
  if (tile == 0) return 1;
  // The last cell needs no gap after it, so one spacing is added to the extent: 100 pixels with
  // tiles of 32 and gaps of 2 give 102 / 34 = 3 cells. An extent too small for one tile gives 0,
  // and so does a negative count or a tile and spacing that cancel out.
  return std::max(0, truncated((extent + spacing) / (tile + spacing)));
}

void floorPoint(BkPoint& point) {
  point.set_x(std::floor(point.x()));
  point.set_y(std::floor(point.y()));
}

}  // namespace

BkTileFrames::BkTileFrames(rt::Ref<BkGraphic> parent_, rt::Ref<BkPoint> border_)
    : BkFramesCollection(std::move(parent_), BkFrameCollectionType::TILES, std::move(border_)) {}

rt::Ref<BkTileFrames> BkTileFrames::findFrame(const rt::Ref<BkGraphic>& graphic, const rt::Ref<BkPoint>& size,
                                              const rt::Ref<BkRect>& region, const rt::Ref<BkFrame>& atlasFrame,
                                              const rt::Ref<BkPoint>& spacing, const rt::Ref<BkPoint>& border) {
  if (!graphic) return nullptr;
  // Copy: equals() never adds, but the list must not move under the walk.
  BkFramesCollectionList list = graphic->getFramesCollections(BkFrameCollectionType::TILES);
  for (const auto& collection : list) {
    auto tiles = rt::dynamicCast<BkTileFrames>(collection);
    if (tiles && tiles->equals(size, region, atlasFrame, spacing, border)) return tiles;
  }
  return nullptr;
}

// Compares the measures this set was cut with. Weak arguments go back to their pool before it
// returns, so a caller that still needs them, or compares against several sets, must clear the
// weak flag first, as the factories do.
bool BkTileFrames::equals(const rt::Ref<BkPoint>& size, const rt::Ref<BkRect>& givenRegion,
                          const rt::Ref<BkFrame>& givenAtlasFrame, const rt::Ref<BkPoint>& givenSpacing,
                          const rt::Ref<BkPoint>& givenBorder) const {
  // Sets made by fromFrames() have neither, as they follow no grid on the graphic, so they never
  // match a lookup. A destroyed set has lost both as well.
  if (!region && !atlasFrame) return false;
  // A given frame takes precedence over a given region, and with neither the whole graphic is
  // compared.
  rt::Ref<BkRect> compared = givenAtlasFrame ? givenAtlasFrame->frame : givenRegion;
  if (!compared) compared = BkRect::weak(0, 0, parent ? parent->width : 0, parent ? parent->height : 0);
  rt::Ref<BkPoint> spacing = givenSpacing ? givenSpacing : BkPoint::weak(0, 0);
  rt::Ref<BkPoint> borderPoint = givenBorder ? givenBorder : BkPoint::weak(0, 0);
  auto releaseAll = [&] {
    compared->putWeak();
    size->putWeak();
    spacing->putWeak();
    borderPoint->putWeak();
  };
  // The atlas frame is compared by identity, not by its rectangle, so a grid cut from a frame and
  // a grid cut from the same area of the graphic stay separate sets.
  bool same = givenAtlasFrame == atlasFrame && region && compared && near(region->x, compared->x) &&
              near(region->y, compared->y) && near(region->width, compared->width) &&
              near(region->height, compared->height) && tileSize && near(tileSize->x(), size->x()) &&
              near(tileSize->y(), size->y()) && tileSpacing && near(tileSpacing->x(), spacing->x()) &&
              near(tileSpacing->y(), spacing->y()) && border && near(border->x(), borderPoint->x()) &&
              near(border->y(), borderPoint->y());
  // Must come after the comparison, which still reads these objects.
  releaseAll();
  return same;
}

rt::Ref<BkTileFrames> BkTileFrames::fromGraphic(const rt::Ref<BkGraphic>& graphic, rt::Ref<BkPoint> size,
                                                rt::Ref<BkRect> region, rt::Ref<BkPoint> spacing) {
  if (!graphic || !size) return nullptr;
  // The collection keeps these objects, so a weak one must not go back to its
  // pool during the lookup.
  size->_weak = false;
  if (region) region->_weak = false;
  if (spacing) spacing->_weak = false;
  if (auto found = findFrame(graphic, size, region, nullptr, spacing, nullptr)) return found;
  if (!region) {
    region = BkRect::get(0, 0, graphic->width, graphic->height);
  } else {
    // A size of 0 means up to the edge: x 16 on a graphic 128 wide gives a width of 112.
    if (region->width == 0) region->width = graphic->width - region->x;
    if (region->height == 0) region->height = graphic->height - region->y;
  }
  if (!spacing) spacing = BkPoint::get(0, 0);

  auto tiles = rt::make<BkTileFrames>(graphic);
  tiles->region = region;
  tiles->tileSize = size;
  tiles->tileSpacing = spacing;
  // The set already holds these same objects, so rounding them here also rounds what it keeps, and
  // what the caller passed in. It has to happen before the steps and counts below are worked out,
  // so that tiles start on whole pixels.
  region->floor();
  floorPoint(*spacing);
  floorPoint(*size);

  double spacedWidth = size->x() + spacing->x();
  double spacedHeight = size->y() + spacing->y();
  // Only whole tiles count: a region 70 wide with tiles of 32 and no spacing has 2 columns, and
  // the last 6 pixels belong to no tile.
  int32_t rows = cellCount(region->height, size->y(), spacing->y());
  int32_t cols = cellCount(region->width, size->x(), spacing->x());
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < cols; ++c) {
      // Each frame keeps its rectangle, so every cell gets a new one. With tiles of 32 and gaps of
      // 2, column 2 starts 68 pixels right of the region's edge.
      tiles->addSpriteSheetFrame(
          BkRect::get(region->x + spacedWidth * c, region->y + spacedHeight * r, size->x(), size->y()));
    }
  }
  tiles->numCols = cols;
  tiles->numRows = rows;
  return tiles;
}

rt::Ref<BkTileFrames> BkTileFrames::fromRectangle(const BkGraphicAsset& asset, rt::Ref<BkPoint> size,
                                                  rt::Ref<BkRect> region, rt::Ref<BkPoint> spacing) {
  rt::Ref<BkGraphic> graphic = BkG::bitmap->add(asset);
  if (!graphic) return nullptr;
  return fromGraphic(graphic, std::move(size), std::move(region), std::move(spacing));
}

rt::Ref<BkTileFrames> BkTileFrames::fromBitmapAddSpacesAndBorders(const BkGraphicAsset& asset,
                                                                  const rt::Ref<BkPoint>& size,
                                                                  const rt::Ref<BkPoint>& spacing,
                                                                  const rt::Ref<BkPoint>& border,
                                                                  const rt::Ref<BkRect>& region) {
  rt::Ref<BkGraphic> graphic = BkG::bitmap->add(asset);
  if (!graphic || !size) return nullptr;
  std::string key = BitmapFrontEnd::getKeyWithSpacesAndBorders(graphic->key.value_or(std::string()), size, spacing,
                                                               border, region);
  rt::Ref<BkGraphic> spaced = BkG::bitmap->get(key);
  if (!spaced) {
    // The source pixels matter only when the spaced copy is not cached yet, so a graphic whose
    // bitmap is gone can still be served from the cache.
    if (!graphic->bitmap || graphic->bitmap->disposed()) return nullptr;
    spaced = BkG::bitmap->add(BkBitmapDataUtil::addSpacesAndBorders(*graphic->bitmap, size, spacing, border, region), false, key);
  }
  int32_t borderX = border ? truncated(border->x()) : 0;
  int32_t borderY = border ? truncated(border->y()) : 0;
  // In the spaced bitmap a tile takes its border on both sides: size 32 with border 1 makes cells
  // of 34. The addBorder() call below brings the tiles back to 32.
  rt::Ref<BkPoint> cellSize = BkPoint::get(size->x() + 2 * borderX, size->y() + 2 * borderY);
  // The grid keeps and rounds the points it is given; the caller's stay untouched.
  rt::Ref<BkPoint> cellSpacing = spacing ? BkPoint::get(spacing->x(), spacing->y()) : nullptr;
  rt::Ref<BkTileFrames> tiles = fromGraphic(spaced, cellSize, nullptr, cellSpacing);
  if (!border || !tiles) return tiles;
  // addBorder() is declared with the base type, but here it returns a tile set, so the cast only
  // restores the type.
  return rt::dynamicCast<BkTileFrames>(tiles->addBorder(border));
}

rt::Ref<BkTileFrames> BkTileFrames::fromFrameAddSpacesAndBorders(const rt::Ref<BkFrame>& frame,
                                                                 const rt::Ref<BkPoint>& size,
                                                                 const rt::Ref<BkPoint>& spacing,
                                                                 const rt::Ref<BkPoint>& border) {
  if (!frame) return nullptr;
  // The painted picture becomes the source bitmap, so the grid starts from the frame's picture and
  // not from its place in the larger graphic.
  return fromBitmapAddSpacesAndBorders(frame->paint(), size, spacing, border, nullptr);
}

rt::Ref<BkTileFrames> BkTileFrames::fromFrame(const rt::Ref<BkFrame>& frame, rt::Ref<BkPoint> size,
                                              rt::Ref<BkPoint> spacing) {
  if (!frame || !size) return nullptr;
  rt::Ref<BkGraphic> graphic = frame->parent;
  // The new set keeps both points, so they must survive the comparisons in the lookup.
  size->_weak = false;
  if (spacing) spacing->_weak = false;
  // The region is left out because equals() takes the frame's own rectangle when a frame is given.
  if (auto found = findFrame(graphic, size, nullptr, frame, spacing, nullptr)) return found;
  if (!spacing) spacing = BkPoint::get(0, 0);

  auto tiles = rt::make<BkTileFrames>(graphic);
  tiles->atlasFrame = frame;
  const rt::Ref<BkRect>& source = frame->frame;
  // A copy, because destroy() puts the region back into the pool while the atlas frame still needs
  // its own rectangle.
  tiles->region = source ? BkRect::get(source->x, source->y, source->width, source->height) : BkRect::get();
  tiles->tileSize = size;
  tiles->tileSpacing = spacing;
  floorPoint(*spacing);
  floorPoint(*size);

  double spacedWidth = size->x() + spacing->x();
  double spacedHeight = size->y() + spacing->y();
  // Counted over the untrimmed picture, not the stored rectangle, so that trimming or a quarter
  // turn in the atlas does not change the number of tiles.
  int32_t rows = cellCount(frame->sourceSize->y(), size->y(), spacing->y());
  int32_t cols = cellCount(frame->sourceSize->x(), size->x(), spacing->x());
  // One scratch rectangle serves all cells and is returned after the loop, so subFrameTo() must
  // not hold on to it.
  rt::Ref<BkRect> cell = BkRect::get(0, 0, size->x(), size->y());
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < cols; ++c) {
      cell->x = spacedWidth * c;
      cell->y = spacedHeight * r;
      // The cell is given in the coordinates of the frame's picture; subFrameTo() translates it to
      // the bitmap.
      tiles->pushFrame(frame->subFrameTo(cell));
    }
  }
  cell->put();
  tiles->numCols = cols;
  tiles->numRows = rows;
  return tiles;
}

// Lines up existing frames as one row. They must share one graphic and, within EPSILON, one
// untrimmed size; a single null or differing frame makes the whole call return null.
rt::Ref<BkTileFrames> BkTileFrames::fromFrames(const std::vector<rt::Ref<BkFrame>>& frames) {
  if (frames.empty() || !frames[0]) return nullptr;
  const rt::Ref<BkFrame>& first = frames[0];
  rt::Ref<BkGraphic> graphic = first->parent;
  for (const auto& frame : frames) {
    if (!frame || frame->parent != graphic) return nullptr;
    if (!near(frame->sourceSize->x(), first->sourceSize->x()) ||
        !near(frame->sourceSize->y(), first->sourceSize->y())) {
      return nullptr;
    }
  }
  auto tiles = rt::make<BkTileFrames>(graphic);
  tiles->tileSize = BkPoint::get(first->sourceSize->x(), first->sourceSize->y());
  tiles->tileSpacing = BkPoint::get(0, 0);
  tiles->numCols = static_cast<int32_t>(frames.size());
  tiles->numRows = 1;
  for (const auto& frame : frames) {
    // Added directly rather than through pushFrame(), which would drop a frame whose name repeats
    // and so shift the numbers of those after it. The frames are shared with their former owner,
    // not copied.
    tiles->frames.push_back(frame);
    if (frame->name) tiles->framesHash[*frame->name] = frame;
  }
  return tiles;
}

rt::Ref<BkTileFrames> BkTileFrames::fromAtlasByPrefix(const rt::Ref<BkFramesCollection>& atlas,
                                                      const std::string& prefix) {
  if (!atlas) return nullptr;
  std::vector<rt::Ref<BkFrame>> matching;
  for (const auto& frame : atlas->frames) {
    if (frame && frame->name && frame->name->compare(0, prefix.size(), prefix) == 0) matching.push_back(frame);
  }
  if (matching.empty()) return nullptr;
  const std::string& firstName = *matching[0]->name;
  // The search starts after the prefix, so a dot inside the prefix is not taken for the extension.
  // For prefix "run_" and "run_10.png" the tail is ".png", length 4, which leaves "10" as the
  // number to sort by.
  size_t dot = firstName.find('.', prefix.size());
  int32_t tailLength = dot == std::string::npos ? 0 : static_cast<int32_t>(firstName.size() - dot);
  // Puts "run_2.png" before "run_10.png", where comparing the names as text would not. The tail
  // length of the first match is used for all, so the names should end alike.
  BkFrame::sort(matching, static_cast<int32_t>(prefix.size()), tailLength);
  return fromFrames(matching);
}

rt::Ref<BkTileFrames> BkTileFrames::combineTileSets(const std::vector<BkGraphicAsset>& assets,
                                                    const rt::Ref<BkPoint>& size, const rt::Ref<BkPoint>& spacing,
                                                    const rt::Ref<BkPoint>& border) {
  std::vector<rt::Ref<BkTileFrames>> sets;
  for (const BkGraphicAsset& asset : assets) {
    rt::Ref<BkGraphic> graphic = BkG::bitmap->add(asset);
    // Each set gets its own size point, since fromGraphic() keeps and rounds the one it is given.
    // An asset without a graphic leaves a null entry, which combineTileFrames() skips.
    sets.push_back(graphic ? fromGraphic(graphic, BkPoint::get(size->x(), size->y())) : nullptr);
  }
  return combineTileFrames(sets, spacing, border);
}

rt::Ref<BkTileFrames> BkTileFrames::combineTileFrames(const std::vector<rt::Ref<BkTileFrames>>& tileSets,
                                                      const rt::Ref<BkPoint>& spacing,
                                                      const rt::Ref<BkPoint>& border) {
  // Sets an asset gave no graphic for are left out rather than read through.
  std::vector<rt::Ref<BkTileFrames>> sets;
  for (const auto& set : tileSets) {
    if (set && !set->isDestroyed()) sets.push_back(set);
  }
  if (sets.empty() || sets[0]->frames.empty() || !sets[0]->frames[0]) return nullptr;
  const rt::Ref<BkFrame>& firstFrame = sets[0]->frames[0];
  // The first frame sets the tile size for the whole result, so the sets are expected to hold
  // tiles of equal size.
  int32_t tileWidth = truncated(firstFrame->sourceSize->x());
  int32_t tileHeight = truncated(firstFrame->sourceSize->y());
  int32_t spaceX = spacing ? truncated(spacing->x()) : 0;
  int32_t spaceY = spacing ? truncated(spacing->y()) : 0;
  int32_t borderX = border ? truncated(border->x()) : 0;
  int32_t borderY = border ? truncated(border->y()) : 0;
  // Worked out in 64 bits from here on, so that large sizes and counts do not overflow before the
  // limit check below.
  int64_t cellWidth = tileWidth + 2 * int64_t{borderX};
  int64_t cellHeight = tileHeight + 2 * int64_t{borderY};
  if (cellWidth <= 0 || cellHeight <= 0) return nullptr;

  int64_t totalArea = 0;
  for (const auto& set : sets) totalArea += cellWidth * cellHeight * set->numCols * set->numRows;
  if (totalArea <= 0) return nullptr;
  // A few wide tiles would give sqrt(area) / cellWidth = 0 columns and no
  // layout at all; one column always holds every tile.
  int64_t columns = std::max<int64_t>(1, static_cast<int64_t>(std::sqrt(static_cast<double>(totalArea)) / cellWidth));
  // Rounds up so that a partly filled last row still gets its space. Ten tiles of 32 by 32 cover
  // 10240 pixels; the root is about 101, which gives 3 columns, and (10240 + 3072 - 1) / 3072
  // gives 4 rows.
  int64_t rows = (totalArea + cellWidth * cellHeight * columns - 1) / (cellWidth * cellHeight * columns);
  // Gaps lie between cells only: 3 columns of 32 with spacing 2 need 96 + 4 = 100 pixels.
  int64_t bitmapWidth = columns * cellWidth + (columns - 1) * spaceX;
  int64_t bitmapHeight = rows * cellHeight + (rows - 1) * spaceY;
  if (bitmapWidth <= 0 || bitmapHeight <= 0 || bitmapWidth > INT32_MAX || bitmapHeight > INT32_MAX) return nullptr;

  auto bitmap = rt::make<display::BitmapData>(static_cast<int>(bitmapWidth), static_cast<int>(bitmapHeight), true, 0u);
  rt::Ref<BkGraphic> graphic = BkG::bitmap->add(bitmap);
  auto result = rt::make<BkTileFrames>(graphic);
  result->region = BkRect::get(0, 0, static_cast<double>(bitmapWidth), static_cast<double>(bitmapHeight));
  result->tileSize = BkPoint::get(tileWidth, tileHeight);
  result->tileSpacing = BkPoint::get(spaceX, spaceY);
  result->numCols = static_cast<int32_t>(columns);
  result->numRows = static_cast<int32_t>(rows);

  // Points at the tile's own corner, inside its border, and not at the corner of the cell.
  display::Point at(borderX, borderY);
  for (const auto& set : sets) {
    for (const auto& frame : set->frames) {
      if (!frame) continue;
      frame->paint(bitmap, &at, true);
      // Fresh points each time, because addAtlasFrame() returns them to the pool. The offset is
      // zero and the size full, as paint() has already put the picture upright and untrimmed into
      // the cell.
      result->addAtlasFrame(BkRect::get(at.x, at.y, tileWidth, tileHeight), BkPoint::get(tileWidth, tileHeight),
                            BkPoint::get(0, 0));
      at.x += static_cast<double>(cellWidth + spaceX);
      // With 3 cells of 34 (tile 32, border 1) and spacing 2, the bitmap is 106 wide; x runs 1,
      // 37, 73, and 109 starts the next row.
      if (at.x >= static_cast<double>(bitmapWidth)) {
        at.x = borderX;
        at.y += static_cast<double>(cellHeight + spaceY);
      }
    }
  }
  // Runs after the loop because the border pixels come from the painted tiles.
  BkBitmapDataUtil::copyBorderPixels(*bitmap, tileWidth, tileHeight, spaceX, spaceY, borderX, borderY, result->numCols,
                   result->numRows);
  // Stays last, after the final change to the pixels.
  bitmap->markDirty();
  return result;
}

rt::Ref<BkFrame> BkTileFrames::getByTilePosition(int32_t column, int32_t row) const {
  // Row 2, column 3 in a set of 5 columns is frame 13. The 64-bit product keeps extreme arguments
  // from overflowing into a valid index.
  int64_t index = int64_t{row} * numCols + column;
  if (index < 0 || index >= static_cast<int64_t>(frames.size())) return nullptr;
  return frames[static_cast<size_t>(index)];
}

rt::Ref<BkFramesCollection> BkTileFrames::addBorder(const rt::Ref<BkPoint>& extra) {
  rt::Ref<BkPoint> resultBorder = BkPoint::get(border->x() + extra->x(), border->y() + extra->y());
  // The border comes off both sides: a tile of 34 shaved by 1 leaves 32.
  rt::Ref<BkPoint> resultSize = BkPoint::get(tileSize->x() - 2 * extra->x(), tileSize->y() - 2 * extra->y());
  if (auto found = findFrame(parent, resultSize, region, atlasFrame, tileSpacing, resultBorder)) {
    // The cached set has its own measures, so these two go back to the pool. Otherwise the new set
    // below takes them as its tile size and border.
    resultSize->put();
    resultBorder->put();
    return found;
  }
  auto tiles = rt::make<BkTileFrames>(parent, resultBorder);
  // Region and spacing are copied because each set returns its own to the pool in destroy(); a
  // shared object would be returned twice.
  tiles->region = region ? BkRect::get(region->x, region->y, region->width, region->height) : nullptr;
  tiles->atlasFrame = atlasFrame;
  tiles->tileSize = resultSize;
  tiles->tileSpacing = BkPoint::get(tileSpacing->x(), tileSpacing->y());
  tiles->numRows = numRows;
  tiles->numCols = numCols;
  // Keeps the order of the tiles, so rows and columns carry over unchanged.
  for (const auto& frame : frames) tiles->pushFrame(frame->setBorderTo(extra));
  return tiles;
}

void BkTileFrames::destroy() {
  // The base takes down the frames and the border first; the measures of the grid follow.
  BkFramesCollection::destroy();
  // Only let go, not destroyed: the frame was passed in from outside and may still be in use.
  atlasFrame = nullptr;
  if (region) region->put();
  if (tileSize) tileSize->put();
  if (tileSpacing) tileSpacing->put();
  // Cleared after the return to the pool, so that a second destroy() does not return them again.
  region = nullptr;
  tileSize = nullptr;
  tileSpacing = nullptr;
}

}  // namespace brindlekit
