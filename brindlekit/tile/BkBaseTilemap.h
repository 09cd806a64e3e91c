#pragma once
// The abstract base of a map of equal rectangular tiles. It keeps the map as
// one flat array of tile numbers (row after row) with its size in tiles,
// loads it from CSV text, arrays or an image, post-processes the numbers
// (auto-tiling, a custom remap, random variants), answers and edits single
// tiles, routes overlap tests and searches paths over the grid.
//
// Tile graphics, world geometry and the per-tile overlap test belong to a
// concrete map derived from this one; their base versions fail with an error
// naming the operation. The number arrays read 0 outside their range, grow
// when written past their end and ignore negative positions.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkObject.h"
#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/tile/BkTilePathDiagonals.h"
#include "brindlekit/tile/BkTilemapAutoTiling.h"
#include "brindlekit/util/BkColor.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkRect;

class BkBaseTilemap : public BkObject {
 public:
  using Numbers = std::vector<int32_t>;
  using Path = std::vector<rt::Ref<BkPoint>>;
  using RandomSource = std::function<double()>;
  // A separation or flag function handed to overlapsWithCallback.
  using PairCallback = std::function<bool(BkObject*, BkObject*)>;

  // For the FULL mode: piece = mask - offsetAutoTile[mask] + 1.
  static const std::array<int32_t, 256>& offsetAutoTile();

  BkTilemapAutoTiling autoTiling = BkTilemapAutoTiling::OFF;
  int32_t widthInTiles = 0;
  int32_t heightInTiles = 0;
  int32_t totalTiles = 0;
  std::optional<Numbers> customTileRemap;
  std::optional<Numbers> _randomIndices;
  std::optional<std::vector<Numbers>> _randomChoices;
  RandomSource _randomLambda;
  std::vector<rt::Ref<BkObject>> _tileObjects;
  int32_t _startingIndex = 0;
  std::optional<Numbers> _data;
  int32_t _drawIndex = 0;
  int32_t _collideIndex = 0;

  BkBaseTilemap();
  void construct() override;
  static void registerClass();
  void destroy() override;

  // --- the concrete map's work; the base versions throw ---
  virtual void updateTile(int32_t tile);
  virtual void cacheGraphics(int32_t tileWidth, int32_t tileHeight, const BkGraphicAsset& tileGraphic);
  virtual void initTileObjects();
  virtual void updateMap();
  virtual void computeDimensions();
  virtual int32_t getTileIndexByCoords(const rt::Ref<BkPoint>& coord);
  virtual rt::Ref<BkPoint> getTileCoordsByIndex(int32_t index, bool midpoint = true);
  virtual bool ray(const rt::Ref<BkPoint>& start, const rt::Ref<BkPoint>& end, const rt::Ref<BkPoint>& result = nullptr,
                   double resolution = 1);
  virtual bool overlapsWithCallback(BkObject* object, const PairCallback& callback = nullptr,
                                    bool flipCallbackParams = false, const rt::Ref<BkPoint>& position = nullptr);
  virtual void setDirty(bool dirty = true);

  // --- loaders; each returns the map ---
  BkBaseTilemap& loadMapFromCSV(std::string mapData, const BkGraphicAsset& tileGraphic, int32_t tileWidth = 0,
                                int32_t tileHeight = 0,
                                std::optional<BkTilemapAutoTiling> autoTile = std::nullopt,
                                int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
  BkBaseTilemap& loadMapFromArray(const Numbers& mapData, int32_t width, int32_t height,
                                  const BkGraphicAsset& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                                  std::optional<BkTilemapAutoTiling> autoTile = std::nullopt,
                                  int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
  BkBaseTilemap& loadMapFrom2DArray(const std::vector<Numbers>& mapData, const BkGraphicAsset& tileGraphic,
                                    int32_t tileWidth = 0, int32_t tileHeight = 0,
                                    std::optional<BkTilemapAutoTiling> autoTile = std::nullopt,
                                    int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
  // `colorMap`: a pixel's number is the position of its colour in it.
  BkBaseTilemap& loadMapFromGraphic(const BkGraphicAsset& mapGraphic, bool invert, int32_t scale,
                                    std::vector<BkColor>* colorMap, const BkGraphicAsset& tileGraphic,
                                    int32_t tileWidth = 0, int32_t tileHeight = 0,
                                    std::optional<BkTilemapAutoTiling> autoTile = std::nullopt,
                                    int32_t startingIndex = 0, int32_t drawIndex = 1, int32_t collideIndex = 1);
  void loadMapHelper(const BkGraphicAsset& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                     std::optional<BkTilemapAutoTiling> autoTile = std::nullopt, int32_t startingIndex = 0,
                     int32_t drawIndex = 1, int32_t collideIndex = 1);
  void postGraphicLoad();

  // --- tile numbers after loading ---
  void applyAutoTile();
  void applyCustomRemap();
  void randomizeIndices();
  void setCustomTileMappings(std::optional<Numbers> mappings, std::optional<Numbers> randomIndices = std::nullopt,
                             std::optional<std::vector<Numbers>> randomChoices = std::nullopt,
                             RandomSource randomLambda = nullptr);
  // Auto-tiling (BkTilemapAutoTile.cpp).
  void autoTile(int32_t index);
  void autoTileFull(int32_t index);

  // --- queries ---
  int32_t getTile(int32_t x, int32_t y) const;
  int32_t getTileByIndex(int32_t index) const;
  int32_t getTileCollisions(int32_t tile) const;
  std::optional<Numbers> getTileInstances(int32_t tile) const;
  std::optional<Numbers> getData(bool simple = false) const;
  rt::Ref<BkRect> getBounds(rt::Ref<BkRect> bounds = nullptr) const;
  bool tileAtPointAllowsCollisions(const rt::Ref<BkPoint>& point);

  // --- edits ---
  // False, changing nothing, for a coordinate or index outside the map.
  bool setTile(int32_t x, int32_t y, int32_t tile, bool updateGraphics = true);
  bool setTileByIndex(int32_t index, int32_t tile, bool updateGraphics = true);
  void setTileProperties(int32_t tile, int32_t allowCollisions = ANY, const rt::Dynamic& callback = {},
                         const rt::Dynamic& callbackFilter = {}, int32_t range = 1);

  // --- overlaps ---
  bool overlaps(BkBasic* objectOrGroup, bool inScreenSpace = false, BkCamera* camera = nullptr) override;
  bool overlapsAt(double x, double y, BkBasic* objectOrGroup, bool inScreenSpace = false,
                  BkCamera* camera = nullptr) override;
  bool overlapsPoint(const rt::Ref<BkPoint>& point, bool inScreenSpace = false, BkCamera* camera = nullptr) override;
  bool tilemapOverlapsCallback(BkBasic* objectOrGroup, double x, double y, bool inScreenSpace, BkCamera* camera);
  bool tilemapOverlapsAtCallback(BkBasic* objectOrGroup, double x, double y, bool inScreenSpace, BkCamera* camera);

  // --- path finding (BkTilemapPathFinding.cpp) ---
  std::optional<Path> findPath(const rt::Ref<BkPoint>& start, const rt::Ref<BkPoint>& end, bool simplify = true,
                               bool raySimplify = false,
                               int32_t diagonalPolicy = static_cast<int32_t>(BkTilePathDiagonals::CLEAR_DIAGONALS));
  // Null when the start lies outside the map.
  std::optional<Numbers> computePathDistance(int32_t startIndex, int32_t endIndex, int32_t diagonalPolicy,
                                             bool stopOnEnd = true);
  void walkPath(const Numbers& distances, int32_t start, Path& points);
  static void simplifyPath(Path& points);
  void raySimplifyPath(Path& points);

  // The integer-array rules every operation relies on.
  static int32_t readAt(const Numbers& numbers, int64_t index);
  static void writeAt(Numbers& numbers, int64_t index, int32_t value);
  // The column of a position; "Mod by 0 Error." on a map 0 tiles wide.
  int32_t columnOf(int32_t index) const;

 private:
  BkObject* tileObjectAt(int64_t tile) const;
  bool tileIsSolid(int32_t tile) const;
  void autoTileArea(int32_t index);
};

}  // namespace brindlekit
