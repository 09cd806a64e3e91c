#pragma once
// The registry of the current video handler and the letterbox rule that
// places the video on the stage.
#include <cstdint>
#include <optional>

#include "runtime/Object.h"

namespace beatwick {

class IVideoHandler;
class VideoHandler;
class WebmHandler;

class GlobalVideo {
 public:
  static rt::Ref<WebmHandler> webm;
  static rt::Ref<VideoHandler> video;
  // Selects which handler get() returns; true once a WebM handler is set.
  static bool isWebm;
  // The video's alpha while paused, and otherwise.
  static double daAlpha1;
  static double daAlpha2;

  static void setWebm(const rt::Ref<WebmHandler>& handler);
  static WebmHandler* getWebm();
  static void setVid(const rt::Ref<VideoHandler>& handler);
  static VideoHandler* getVid();
  // The handler of the selected kind; null when none of that kind was set.
  static IVideoHandler* get();

  // The video's left edge (0), top edge (1), width (2) or height (3) on the
  // current stage, in stage pixels; no value for any other selector.
  static std::optional<double> calc(int32_t selector);
  // The same on a stage of the given size.
  static std::optional<double> calc(int32_t selector, double stageWidth, double stageHeight);
};

}  // namespace beatwick
