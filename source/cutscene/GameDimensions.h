#pragma once
// The game's logical size, which the video's letterbox keeps the shape of.
#include <cstdint>

namespace beatwick {

struct GameDimensions {
  static constexpr int32_t width = 1280;
  static constexpr int32_t height = 720;
};

}  // namespace beatwick
