#pragma once
// How the game's fixed logical size is shown in a window of any size: the
// game's size on screen, the scale from game to window pixels and the offset
// of the game's top-left corner. The base mode stretches the game over the
// whole window.
#include <cstdint>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/BkHorizontalAlign.h"
#include "brindlekit/util/BkVerticalAlign.h"
#include "runtime/Object.h"

namespace brindlekit {

class BaseScaleMode : public rt::Object {
 public:
  rt::Ref<BkPoint> deviceSize = BkPoint::get();
  rt::Ref<BkPoint> gameSize = BkPoint::get();
  rt::Ref<BkPoint> scale = BkPoint::get();
  rt::Ref<BkPoint> offset = BkPoint::get();
  BkHorizontalAlign horizontalAlign = BkHorizontalAlign::CENTER;
  BkVerticalAlign verticalAlign = BkVerticalAlign::CENTER;

  BaseScaleMode() = default;
  ~BaseScaleMode() override;

  // Recomputes everything for a window of width x height pixels and moves
  // the game object there.
  void onMeasure(int32_t width, int32_t height);
  virtual void updateGameSize(int32_t width, int32_t height);
  void updateDeviceSize(int32_t width, int32_t height);
  void updateScaleOffset();
  void updateOffsetX();
  void updateOffsetY();
  void updateGamePosition();
  BkHorizontalAlign set_horizontalAlign(BkHorizontalAlign value);
  BkVerticalAlign set_verticalAlign(BkVerticalAlign value);
};

}  // namespace brindlekit
