#pragma once
// The pictures compiled into the engine for transitions, as bitmap classes
// (each call of the class makes a new bitmap of the picture, whatever size is
// asked for):
// - the tile strips: 17 frames of 32 x 32 side by side, white and opaque or
//   clear, frame 0 empty and frame 16 full, growing a square, a diamond or a
//   disc from the tile's centre;
// - the diagonal gradient: 128 x 128 grey, white towards the upper-left,
//   black towards the lower-right, with a soft band across the diagonal.
#include "brindlekit/graphics/BkBitmapClass.h"

namespace brindlekit {

namespace TransitionGraphics {
constexpr int kTileSize = 32;
constexpr int kTileFrames = 17;

const BkBitmapClassRef& GraphicTransTileSquare();
const BkBitmapClassRef& GraphicTransTileDiamond();
const BkBitmapClassRef& GraphicTransTileCircle();
const BkBitmapClassRef& GraphicDiagonalGradient();

// The grey level of the gradient for s = column + row.
int diagonalGradientLevel(int s);
}  // namespace TransitionGraphics

}  // namespace brindlekit
