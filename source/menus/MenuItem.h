#pragma once
// A week's title in the story menu: it glides to its slot relative to the
// current week (per update step, eased by the frame-rate cap) and, once its
// week is chosen, flashes between white and cyan.
#include <cstdint>

#include "brindlekit/BkSprite.h"
#include "brindlekit/group/BkSpriteGroup.h"

namespace beatwick {

class MenuItem : public brindlekit::BkSpriteGroup {
 public:
  static constexpr uint32_t FLASH_COLOR = 0xFF33FFFFu;

  MenuItem(double x, double y, int32_t weekNum = 0);
  void construct() override;
  void update(double elapsed) override;

  void startFlashing();

  // Where an item settles for its slot.
  static double slotY(double targetY) { return targetY * 120 + 480; }
  // The share of the remaining distance covered per update at a cap.
  static double easing(double fpsCap) { return 0.17 * 60 / fpsCap; }

  double targetY = 0;
  rt::Ref<brindlekit::BkSprite> week;
  int32_t flashingInt = 0;
  bool isFlashing = false;
  int32_t fakeFramerate = 12;

 private:
  int32_t weekNum_;
};

}  // namespace beatwick
