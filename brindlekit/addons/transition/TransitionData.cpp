/*
 * Fills in whatever the caller left out, so that a new description has the direction, tween
 * options and region a fade reads unchecked. After destroy they are null, and
 * Transition::isPlayable refuses the fade.
 */
#include "brindlekit/addons/transition/TransitionData.h"

#include "brindlekit/BkG.h"

namespace brindlekit {

TransitionData::TransitionData(std::optional<std::string> type, std::optional<uint32_t> color,
                               std::optional<double> duration, rt::Ref<BkPoint> direction,
                               std::shared_ptr<TransitionTileData> tileData, rt::Ref<BkRect> region)
    : type(type.value_or("fade")),
      tileData(std::move(tileData)),
      color(color.value_or(0xFFFFFFFFu)),
      duration(duration.value_or(1.0)),
      direction(direction ? std::move(direction) : rt::make<BkPoint>(0, 0)),
      tweenOptions(std::make_shared<TweenOptions>()),
      region(region ? std::move(region) : rt::make<BkRect>(0, 0, BkG::width, BkG::height)) {}

void TransitionData::destroy() {
  tileData = nullptr;
  direction = nullptr;
  if (tweenOptions) {
    // Cleared on the record itself, because another holder of it would keep whatever the callbacks
    // capture alive.
    tweenOptions->onComplete = nullptr;
    tweenOptions->ease = nullptr;
  }
  tweenOptions = nullptr;
  region = nullptr;
}

}  // namespace brindlekit
