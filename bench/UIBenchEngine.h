#pragma once
// The engine set up for a toolkit screen benchmark without a game: the
// registry at 1280 × 720, a bitmap cache, tile rendering through freshly
// reset cameras; torn down again when the screen goes.
#include "brindlekit/BkG.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"

namespace bench {

class UIBenchEngine {
 public:
  UIBenchEngine() {
    using brindlekit::BkG;
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<brindlekit::BitmapFrontEnd>();
    BkG::width = 1280;
    BkG::height = 720;
    BkG::renderTile = true;
    BkG::renderBlit = false;
    BkG::cameras->reset();
  }
  ~UIBenchEngine() {
    using brindlekit::BkG;
    BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }
  UIBenchEngine(const UIBenchEngine&) = delete;
  UIBenchEngine& operator=(const UIBenchEngine&) = delete;
};

}  // namespace bench
