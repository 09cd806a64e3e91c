#pragma once
// The modchart functions that read and change the game window and read the
// size of the display showing it. Scripts come with song data, so a position
// or size they ask for is clamped: the window stays on its display and is
// never larger than it, nor smaller than one pixel. Without a window every
// reading is 0 and every change is skipped; without a known display the
// screen size reads 0 and only the one-pixel minimum applies.
#include "source/modchart/ModchartFunction.h"

namespace beatwick {

class ModchartWindowFunctions {
 public:
  // In registration order: setWindowPos, getWindowX, getWindowY, resizeWindow,
  // getScreenWidth, getScreenHeight, getWindowWidth, getWindowHeight.
  static ModchartFunctionList functions();
};

}  // namespace beatwick
