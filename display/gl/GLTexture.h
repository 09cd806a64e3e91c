#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "display/BlendMode.h"
#include "display/TextureHandle.h"
#include "display/gl/TexelRegionFinder.h"
#include "display/gl/TexelRegions.h"

namespace display {

class BitmapData;

// The GL copy of a BitmapData. Deleted with its bitmap, but only while the GL
// context it was made in still exists.
class GLTexture : public TextureHandle {
 public:
  GLTexture(unsigned int id, uint32_t contextGeneration) : id(id), contextGeneration(contextGeneration) {}
  ~GLTexture() override;

  unsigned int id;
  uint32_t contextGeneration;
  int width = 0;
  int height = 0;
  TextureFilter filter = TextureFilter::Default;
  bool wrap = false;
  bool parametersSet = false;
  // Every texel of the uploaded pixels has full alpha.
  bool opaque = false;
  TexelRegions regions;
  // An upload ahead of use goes up in bands of rows over several frames:
  // the version being uploaded, the rows of it done and what they showed.
  uint64_t bandsVersion = 0;
  int bandRowsDone = 0;
  std::optional<TexelRegionFinder> bandRegions;
  // A large picture uploaded ahead is held as tiles (TextureTiles), row by
  // row, `tileColumns` across, each a texture of its own, so that no frame
  // makes more storage than one tile's. This one then has no storage of its
  // own and `width` and `height` are the picture's; `owner` is the bitmap
  // (which holds this copy), for a draw that needs the picture whole.
  std::vector<std::unique_ptr<GLTexture>> tiles;
  int tileColumns = 0;
  int tileSide = 0;
  const BitmapData* owner = nullptr;

  // Bumped when a renderer's context goes away, so textures made in it are
  // forgotten rather than deleted through a context that no longer exists.
  static uint32_t liveContextGeneration;
};

}  // namespace display
