#pragma once
// The modchart functions that move the game camera, the HUD camera or an
// actor smoothly over time and call a script function when the motion ends.
// Each starts one tween on the engine's tween manager; the bridge keeps it so
// that closing the bridge stops it, and the completion call reaches only the
// bridge that started it. A target that does not exist, or lacks a field the
// motion moves, is refused with a Lua error before anything starts.
#include "source/modchart/ModchartFunction.h"

namespace beatwick {

class ModchartTweenFunctions {
 public:
  // In registration order: tweenCameraPos, tweenCameraAngle, tweenCameraZoom,
  // tweenHudPos, tweenHudAngle, tweenHudZoom, tweenPos, tweenPosXAngle,
  // tweenPosYAngle, tweenAngle; the same ten with "Out" (cube out) and then
  // with "In" (cube in) appended; tweenFadeIn (circ in) and tweenFadeOut
  // (circ out). The plain names ease linearly.
  static ModchartFunctionList functions();
};

}  // namespace beatwick
