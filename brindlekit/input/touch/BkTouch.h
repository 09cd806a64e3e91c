#pragma once
// One touch point: a pointer whose position follows its touch events at
// once, with its own input state; the ID is the platform's touch point ID.
// When released it leaves a swipe in BkG.swipes.
#include <cstdint>
#include <memory>

#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/BkPointer.h"
#include "brindlekit/input/IBkInput.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "display/geom/Point.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkTouch : public rt::Object, public BkPointer, public IBkInput, public IBkDestroyable {
 public:
  // Stage coordinates; `setXY` needs the game for the conversion.
  BkTouch(int32_t x = 0, int32_t y = 0, int32_t touchPointID = 0);
  ~BkTouch() override;

  std::unique_ptr<BkInput> input;
  // The latest position in the game display object's coordinates.
  display::Point flashPoint;
  rt::Ref<BkPoint> justPressedPosition;
  int32_t justPressedTimeInTicks = -1;

  int32_t get_touchPointID() const { return input ? input->ID : 0; }
  bool get_justReleased() const override { return input && input->get_justReleased(); }
  bool get_released() const override { return input && input->get_released(); }
  bool get_pressed() const override { return input && input->get_pressed(); }
  bool get_justPressed() const override { return input && input->get_justPressed(); }

  // Stage pixels, converted through the game display object and the window scale.
  void setXY(int32_t x, int32_t y);
  void recycle(int32_t x, int32_t y, int32_t touchPointID);
  void update();
  void destroy() override;
};

}  // namespace brindlekit
