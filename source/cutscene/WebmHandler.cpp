/*
 * Passes the cut-scene's commands to one WebmPlayer and turns that player's events into flags.
 * makePlayer creates the player and its listeners once; updatePlayer later swaps the video on the
 * same player, so the listeners stay valid. Apart from play, stop and restart, the commands use
 * the player without a check and need makePlayer to have run.
 */
#include "source/cutscene/WebmHandler.h"

#include "display/events/Event.h"
#include "runtime/Trace.h"
#include "source/cutscene/GlobalVideo.h"

namespace beatwick {

WebmHandler::~WebmHandler() {
  if (!webm) return;
  // Same order as the listeners in makePlayer, since type and id are paired by index. The
  // listeners hold `this`, so they must go before the handler does.
  const char* types[] = {"play", "complete", "stop", "restart"};
  for (size_t i = 0; i < listeners_.size(); ++i) webm->removeEventListener(types[i], listeners_[i]);
}

void WebmHandler::makePlayer() {
  io = rt::make<WebmIoFile>(vidPath);
  webm = rt::make<WebmPlayer>();
  webm->fuck(io, false);
  listeners_ = {
      webm->addEventListener("play", [this](display::Event&) { played = true; }),
      webm->addEventListener("complete", [this](display::Event&) { onEnd(); }),
      webm->addEventListener("stop", [this](display::Event&) { stopped = true; }),
      webm->addEventListener("restart", [this](display::Event&) { restarted = true; }),
  };
  webm->setVisible(false);
  // Set last: if opening throws, play, stop and restart stay without effect.
  initialized = true;
}

void WebmHandler::updatePlayer() {
  // Opening throws before the player is touched, so a failure leaves its current video in place.
  io = rt::make<WebmIoFile>(vidPath);
  webm->fuck(io, false);
}

void WebmHandler::play() {
  if (initialized) webm->play();
}

void WebmHandler::stop() {
  if (initialized) webm->stop();
}

void WebmHandler::restart() {
  if (initialized) webm->restart();
}

void WebmHandler::pause() {
  webm->changePlaying(false);
  paused = true;
}

void WebmHandler::resume() {
  webm->changePlaying(true);
  paused = false;
}

void WebmHandler::togglePause() {
  // A paused player resumes, a playing one pauses.
  webm->changePlaying(paused);
  paused = !paused;
}

void WebmHandler::clearPause() {
  paused = false;
  webm->removePause();
}

void WebmHandler::show() { webm->setVisible(true); }

void WebmHandler::hide() { webm->setVisible(false); }

void WebmHandler::alpha() { webm->setAlpha(GlobalVideo::daAlpha1); }

void WebmHandler::unalpha() { webm->setAlpha(GlobalVideo::daAlpha2); }

void WebmHandler::update(double elapsed) {
  // calc gives x, y, width and height for 0 to 3; a missing value counts as 0.
  webm->setX(GlobalVideo::calc(0).value_or(0));
  webm->setY(GlobalVideo::calc(1).value_or(0));
  webm->setWidth(GlobalVideo::calc(2).value_or(0));
  webm->setHeight(GlobalVideo::calc(3).value_or(0));
}

void WebmHandler::onEnd() {
  RT_TRACE("IT ENDED!");
  ended = true;
}

}  // namespace beatwick
