#pragma once
// The modchart functions that move the game camera and the HUD camera, set
// the play's health and the receptor line, and take a script sprite off the
// screen. The game camera is the engine's default camera; the HUD camera is
// the play's. A missing camera or receptor line is a Lua error, never a crash;
// a health that is not a finite number is ignored.
#include "source/modchart/ModchartFunction.h"

namespace beatwick {

class ModchartCameraFunctions {
 public:
  // In registration order: destroySprite, setHudAngle, setHealth,
  // setHudPosition, getHudX, getHudY, setCamPosition, getCameraX, getCameraY,
  // setCamZoom, setHudZoom, setStrumlineY.
  static ModchartFunctionList functions();
};

}  // namespace beatwick
