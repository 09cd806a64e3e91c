/*
 * Runs a loading screen that is already loaded when constructed and only waits out its minimum
 * display time. construct takes the start time, onInit calls create and starts listening for
 * frames, and onEnterFrame passes the shown fraction to update until the time is up. The override
 * of onLoaded merely records the state; the inherited one, which reports completion, is called
 * from onEnterFrame, followed by destroy.
 */
#include "brindlekit/system/BkBasePreloader.h"

#include <chrono>

#include "display/BitmapData.h"
#include "display/Stage.h"
#include "runtime/Error.h"

namespace brindlekit {

std::function<double()> BkBasePreloader::clock = [] {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
};

void BkBasePreloader::construct() {
  DefaultPreloader::construct();
  _startTime = clock();
  // Nothing is left to load when the screen is made: it only has to be seen.
  onLoaded();
}

void BkBasePreloader::onInit() {
  if (display::Stage* s = stage()) {
    s->scaleMode = "noScale";
    s->align = "topLeft";
  }
  create();
  _frameListener = addEventListener(display::Event::ENTER_FRAME, [this](display::Event&) { onEnterFrame(); });
}

void BkBasePreloader::onLoaded() {
  _loaded = true;
  _percent = 1;
}

void BkBasePreloader::onEnterFrame() {
  const double minimum = minDisplayTime * 1000;
  const double elapsed = clock() - _startTime;
  // Being loaded makes this 1, and the elapsed time then caps it: with a minimum of 2 seconds, 500
  // ms after the start gives 500 / 2000 = 0.25.
  double shown = _percent;
  // Without a minimum nothing is divided by it.
  if (minimum > 0 && shown > elapsed / minimum) shown = elapsed / minimum;
  if (!_destroyed) update(shown);
  if (_loaded && (minimum <= 0 || elapsed / minimum >= 1)) {
    // The listener goes first, so that no later frame repeats the completion and teardown.
    removeEventListener(display::Event::ENTER_FRAME, _frameListener);
    DefaultPreloader::onLoaded();
    destroy();
    _destroyed = true;
  }
}

rt::Ref<display::Bitmap> BkBasePreloader::createBitmap(const BkBitmapClassRef& bitmapClass,
                                                       const std::function<void(display::Bitmap&)>& onCreate) {
  if (!onCreate) throw rt::Error("BkBasePreloader.createBitmap needs a callback");
  rt::Ref<display::BitmapData> data = bitmapClass ? bitmapClass->create(0, 0) : nullptr;
  auto bitmap = rt::make<display::Bitmap>(data, false);
  onCreate(*bitmap);
  return bitmap;
}

rt::Ref<display::BitmapData> BkBasePreloader::loadBitmapData(const BkBitmapClassRef& bitmapClass,
                                                             const std::function<void(display::BitmapData*)>& onLoad) {
  if (!onLoad) throw rt::Error("BkBasePreloader.loadBitmapData needs a callback");
  rt::Ref<display::BitmapData> data = bitmapClass ? bitmapClass->create(0, 0) : nullptr;
  onLoad(data.get());
  return data;
}

}  // namespace brindlekit
