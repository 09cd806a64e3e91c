#pragma once
// Keeps the game's aspect ratio: the whole game visible with bars on two
// sides, or (fillScreen) the whole window covered with the overflow cut off.
#include "brindlekit/system/scaleModes/BaseScaleMode.h"

namespace brindlekit {

class RatioScaleMode : public BaseScaleMode {
 public:
  bool fillScreen;

  explicit RatioScaleMode(bool fillScreen = false) : fillScreen(fillScreen) {}
  void updateGameSize(int32_t width, int32_t height) override;
};

}  // namespace brindlekit
