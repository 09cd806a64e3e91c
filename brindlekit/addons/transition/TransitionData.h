#pragma once
// The description of one screen transition: its kind ("fade", "tiles" or
// "none"), colour, duration, direction, the screen region it covers, the tile
// description of the tile kind and the tween options of the fade kind.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "brindlekit/addons/transition/TransitionTileData.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/tweens/TweenOptions.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class TransitionData : public rt::Object, public IBkDestroyable {
 public:
  std::string type;
  std::shared_ptr<TransitionTileData> tileData;
  uint32_t color;
  double duration;
  rt::Ref<BkPoint> direction;
  std::shared_ptr<TweenOptions> tweenOptions;
  rt::Ref<BkRect> region;

  // Every argument may be left out: "fade", opaque white, one second, no
  // direction, no tile description and a new rectangle of the game's size
  // at the time of construction. The tween options are always a new record.
  explicit TransitionData(std::optional<std::string> type = std::nullopt, std::optional<uint32_t> color = std::nullopt,
                          std::optional<double> duration = std::nullopt, rt::Ref<BkPoint> direction = nullptr,
                          std::shared_ptr<TransitionTileData> tileData = nullptr, rt::Ref<BkRect> region = nullptr);

  // Drops every reference; the point and the rectangle are not returned to
  // their pools (others may still hold them).
  void destroy() override;
};

}  // namespace brindlekit
