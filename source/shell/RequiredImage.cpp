/*
 * Tries the picture first and takes a missing graphic or an empty frame alike as a failure, which
 * the box then covers.
 */
#include "source/shell/RequiredImage.h"

#include "brindlekit/graphics/BkGraphic.h"

namespace beatwick {

bool RequiredImage::load(brindlekit::BkSprite& sprite, const std::string& path, int32_t width, int32_t height,
                         uint32_t color) {
  sprite.loadGraphic(path);
  if (sprite.graphic && sprite.frameWidth > 0 && sprite.frameHeight > 0) return true;
  sprite.makeGraphic(width, height, color);
  return false;
}

}  // namespace beatwick
