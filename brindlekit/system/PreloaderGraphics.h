#pragma once
// The loading screen's two 64 x 64 pictures, as bitmap classes (each call
// makes a new bitmap whatever size is asked for):
// - the light: white, opaque in the middle and fading out towards a circle
//   touching the edges;
// - the corners: black, clear in the middle and darkening towards the
//   corners.
#include "brindlekit/graphics/BkBitmapClass.h"

namespace brindlekit::PreloaderGraphics {

constexpr int kSize = 64;

const BkBitmapClassRef& GraphicLogoLight();
const BkBitmapClassRef& GraphicLogoCorners();

}  // namespace brindlekit::PreloaderGraphics
