#pragma once
// The lane arrows shared by the note sheets, receptors and menus.
#include <cstdint>

#include "tools/assetpack/Pen.h"

namespace assetpack {

// Lane colours: left, down, up, right.
uint32_t laneColor(int lane);
// Degrees that turn the left-pointing arrow to the lane's direction.
double laneAngle(int lane);
// An arrow pointing along the lane, centred at (cx, cy), `size` across.
void drawArrow(Pen& pen, int lane, double cx, double cy, double size, uint32_t fill, uint32_t outline,
               double outlineWidth);

}  // namespace assetpack
