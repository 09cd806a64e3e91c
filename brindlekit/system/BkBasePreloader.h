#pragma once
// The loading screen's timing: it counts as loaded from construction on,
// stays up at least `minDisplayTime` seconds from then, drives `update` with
// the shown fraction once per frame, and when loaded and past the minimum
// tells the platform it is finished and tears the screen down. Drawing is
// the subclass's (`create`, `update`, `destroy`).
#include <cstdint>
#include <functional>

#include "brindlekit/graphics/BkBitmapClass.h"
#include "brindlekit/system/DefaultPreloader.h"
#include "display/Bitmap.h"

namespace brindlekit {

class BkBasePreloader : public DefaultPreloader {
 public:
  explicit BkBasePreloader(double minDisplayTime = 0) : minDisplayTime(minDisplayTime) {}
  void construct() override;

  double minDisplayTime;
  double _percent = 0;
  int32_t _width = 0;
  int32_t _height = 0;
  bool _loaded = false;
  bool _destroyed = false;
  double _startTime = 0;

  // The clock in milliseconds; the system's wall clock unless replaced.
  static std::function<double()> clock;

  void onInit() override;
  void onLoaded() override;
  void onUpdate(int32_t, int32_t) override {}
  void onEnterFrame();

  virtual void create() {}
  virtual void destroy() {}
  virtual void update(double percent) { (void)percent; }

  // A new bitmap of the class (made with size 0 x 0, smoothing off), handed
  // to the callback and returned. The callback is required.
  rt::Ref<display::Bitmap> createBitmap(const BkBitmapClassRef& bitmapClass,
                                        const std::function<void(display::Bitmap&)>& onCreate);
  rt::Ref<display::BitmapData> loadBitmapData(const BkBitmapClassRef& bitmapClass,
                                              const std::function<void(display::BitmapData*)>& onLoad);

 private:
  display::ListenerId _frameListener = 0;
};

}  // namespace brindlekit
