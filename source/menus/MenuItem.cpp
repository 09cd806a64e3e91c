/*
 * Eases a week's title towards its slot on each update and, after startFlashing(), counts updates
 * to choose its colour.
 */
#include "source/menus/MenuItem.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Paths.h"

namespace beatwick {

using brindlekit::BkG;

MenuItem::MenuItem(double x, double y, int32_t weekNum) : BkSpriteGroup(x, y), weekNum_(weekNum) {
  // Update steps in a tenth of a second; the engine's fixed step when known.
  const double stepSeconds = BkG::updateFramerate > 0 ? 1.0 / BkG::updateFramerate : 1.0 / 120;
  // The length of a flash cycle in updates: 12 at 120 a second, 6 at 60. It is at least 1 because
  // update() divides by it.
  fakeFramerate = std::max<int32_t>(1, static_cast<int32_t>(std::floor(1 / stepSeconds / 10 + 0.5)));
}

void MenuItem::construct() {
  BkSpriteGroup::construct();
  week = rt::make<brindlekit::BkSprite>();
  week->loadGraphic(Paths::image("storymenu/week" + std::to_string(weekNum_)));
  add(week);
}

void MenuItem::startFlashing() { isFlashing = true; }

void MenuItem::update(double elapsed) {
  BkSpriteGroup::update(elapsed);
  double cap = SaveValue::number("fpsCap");
  if (cap <= 0) cap = VestoEngineData::FPS_CAP_DEFAULT;
  set_y(y + (slotY(targetY) - y) * easing(cap));
  if (isFlashing) ++flashingInt;
  // With a cycle of 12, counts 0 to 5 are white and 6 to 11 coloured. Without the flashing setting
  // nothing restores white, so the title changes colour once and keeps it.
  if (flashingInt % fakeFramerate >= fakeFramerate / 2) {
    week->set_color(FLASH_COLOR);
  } else if (SaveValue::isTrue("flashing")) {
    week->set_color(0xFFFFFFFFu);
  }
}

}  // namespace beatwick
