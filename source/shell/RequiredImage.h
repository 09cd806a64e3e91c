#pragma once
// Loads an image a screen builds its layout around (a bar's frame, a
// background). When the picture is missing or cannot be decoded (the asset
// service has reported it once already), the sprite gets a plain box of the
// size the screen expects instead, so that whatever is sized or placed from
// it still has a size, and the game goes on.
#include <cstdint>
#include <string>

#include "brindlekit/BkSprite.h"

namespace beatwick {

class RequiredImage {
 public:
  RequiredImage() = delete;

  // Loads `path` into `sprite`; when nothing loads, fills it with a
  // `width` × `height` box of `color`. Answers whether the image loaded.
  static bool load(brindlekit::BkSprite& sprite, const std::string& path, int32_t width, int32_t height,
                   uint32_t color = 0xFF000000u);
};

}  // namespace beatwick
