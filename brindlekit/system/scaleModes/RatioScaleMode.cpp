/*
 * Fits one side of the game to the window and derives the other from the game's ratio, rounded
 * down.
 */
#include "brindlekit/system/scaleModes/RatioScaleMode.h"

#include <cmath>

#include "brindlekit/BkG.h"

namespace brindlekit {

void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
  const double gameRatio = static_cast<double>(BkG::width) / BkG::height;
  const double windowRatio = static_cast<double>(width) / height;
  // An unordered comparison (0 x 0 window) fits by height.
  bool fitByWidth = windowRatio < gameRatio;
  // A 400 x 200 game in an 800 x 600 window fits by width, 800 x 400; filling flips that to 1200 x
  // 600.
  if (fillScreen) fitByWidth = !fitByWidth;
  if (fitByWidth) {
    gameSize->set_x(width);
    gameSize->set_y(static_cast<int32_t>(std::floor(gameSize->x() / gameRatio)));
  } else {
    gameSize->set_y(height);
    gameSize->set_x(static_cast<int32_t>(std::floor(gameSize->y() * gameRatio)));
  }
}

}  // namespace brindlekit
