#pragma once
// The game's settings: fields of the engine save's data, each given its
// default at start-up by initSave, which then applies the ones that take
// effect at once (key binds, watermark flag, frame-rate cap).
#include "runtime/AnonObject.h"

namespace beatwick {

class VestoEngineData {
 public:
  VestoEngineData() = delete;

  // The frame-rate cap range shared by start-up and the options entry, so a
  // cap the options can set survives the next start.
  static constexpr double FPS_CAP_MIN = 60;
  static constexpr double FPS_CAP_MAX = 290;
  static constexpr int FPS_CAP_DEFAULT = 120;
  // Safe frames (the timing-window size) range.
  static constexpr int FRAMES_MIN = 1;
  static constexpr int FRAMES_MAX = 20;
  static constexpr int FRAMES_DEFAULT = 10;

  static void initSave();

  // The save's data object; an unbound save gets an empty one so settings
  // still work for the run.
  static rt::AnonObject& data();
};

}  // namespace beatwick
