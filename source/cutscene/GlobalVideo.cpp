/*
 * Keeps the current video handlers and computes where the video goes on the stage. Whoever sets a
 * handler shares its ownership until it is replaced, and get() hands out a borrowed pointer chosen
 * by `isWebm`. Handlers ask calc() for one edge or size at a time.
 */
#include "source/cutscene/GlobalVideo.h"

#include <cmath>

#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "source/cutscene/GameDimensions.h"
#include "source/cutscene/VideoHandler.h"
#include "source/cutscene/WebmHandler.h"

namespace beatwick {

rt::Ref<WebmHandler> GlobalVideo::webm;
rt::Ref<VideoHandler> GlobalVideo::video;
bool GlobalVideo::isWebm = false;
double GlobalVideo::daAlpha1 = 0.2;
double GlobalVideo::daAlpha2 = 1;

void GlobalVideo::setWebm(const rt::Ref<WebmHandler>& handler) {
  webm = handler;
  isWebm = true;
}

WebmHandler* GlobalVideo::getWebm() { return webm.get(); }

// Leaves `isWebm` alone, so get() goes on returning the WebM handler if one was set before.
void GlobalVideo::setVid(const rt::Ref<VideoHandler>& handler) { video = handler; }

VideoHandler* GlobalVideo::getVid() { return video.get(); }

IVideoHandler* GlobalVideo::get() {
  if (isWebm) return webm.get();
  return video.get();
}

std::optional<double> GlobalVideo::calc(int32_t selector) {
  const display::Stage* stage = display::Lib::current ? display::Lib::current->stage() : nullptr;
  // Without a stage the game's own size is used, which gives offsets of 0 and a size of 1280 by
  // 720.
  if (!stage) return calc(selector, GameDimensions::width, GameDimensions::height);
  return calc(selector, stage->stageWidth(), stage->stageHeight());
}

std::optional<double> GlobalVideo::calc(int32_t selector, double stageWidth, double stageHeight) {
  const double gameWidth = GameDimensions::width, gameHeight = GameDimensions::height;
  double fitWidth = stageHeight * (gameWidth / gameHeight);
  double fitHeight = stageWidth * (gameHeight / gameWidth);
  // The offsets come from the sizes before they are cut to whole pixels.
  double offsetX = (stageWidth - fitWidth) * 0.5;
  double offsetY = (stageHeight - fitHeight) * 0.5;
  fitWidth = std::trunc(fitWidth);
  fitHeight = std::trunc(fitHeight);
  // A 1600 by 720 stage gives a height of 900, which is cut to 720 with the top at 0; the width
  // stays 1280 with 160 pixels free on each side.
  if (fitHeight > stageHeight) {
    offsetY = 0;
    fitHeight = stageHeight;
  }
  if (fitWidth > stageWidth) {
    offsetX = 0;
    fitWidth = stageWidth;
  }
  switch (selector) {
    case 0: return offsetX;
    case 1: return offsetY;
    case 2: return fitWidth;
    case 3: return fitHeight;
    default: return std::nullopt;
  }
}

}  // namespace beatwick
