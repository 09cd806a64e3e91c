#pragma once
// An engine sprite that a layout can name and resize. A resize loads a copy
// of the image last given to loadGraphic scaled to the new size (never a copy
// of a copy), can hold a width-to-height ratio and can keep an anchor point
// of the sprite in place.
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/ui/interfaces/IBkUIWidget.h"
#include "brindlekit/addons/ui/interfaces/IResizable.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkUISprite : public BkSprite, public IBkUIWidget, public IResizable {
 public:
  static constexpr int32_t RESIZE_RATIO_X = 0;
  static constexpr int32_t RESIZE_RATIO_Y = 1;
  static constexpr int32_t RESIZE_RATIO_UNKNOWN = -1;

  explicit BkUISprite(double x = 0, double y = 0, BkGraphicAsset simpleGraphic = {});

  BkSprite& loadGraphic(const BkGraphicAsset& graphic, bool animated = false, int32_t frameWidth = 0,
                        int32_t frameHeight = 0, bool unique = false, BkGraphicKey key = std::nullopt) override;
  // The engine's loader alone: the source of later resizes stays as it was.
  BkSprite& loadFromScaledGraphic(const BkGraphicAsset& graphic, bool animated = false, int32_t frameWidth = 0,
                                  int32_t frameHeight = 0, bool unique = false, BkGraphicKey key = std::nullopt);
  void loadGraphicAtScale(const BkGraphicAsset& graphic, double width, double height);
  void resize(double width, double height) override;
  void recycle(const rt::Dynamic& data);
  void destroy() override;
  double set_resize_ratio(double ratio);
  const rt::Ref<BkPoint>& set_resize_point(const rt::Ref<BkPoint>& point);

  BkSprite& widgetSprite() override { return *this; }
  const std::optional<std::string>& widgetName() const override { return name; }
  bool widgetBroadcasts() const override { return broadcastToBkUI; }

  bool broadcastToBkUI = true;
  std::optional<std::string> name;
  rt::Ref<rt::Object> ptr_owner;
  bool recycled = false;
  double resize_ratio = 0;
  int32_t resize_ratio_axis = RESIZE_RATIO_Y;
  rt::Ref<BkPoint> resize_point;
  std::string _originalKey;
};

}  // namespace brindlekit
