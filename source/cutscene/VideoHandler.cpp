/*
 * Holds the bitmap that stands for the video, turns stream events into the state flags the screen
 * reads, and fits the bitmap into the letterbox on each update. init1() creates the bitmap;
 * without one, the methods that show, fade or place it do nothing.
 */
#include "source/cutscene/VideoHandler.h"

#include "brindlekit/BkG.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "source/cutscene/GlobalVideo.h"

namespace beatwick {

namespace {

// Gives an empty text for null info or a code that is not a string, so the event handlers can
// compare without further checks.
std::string codeOf(const rt::Dynamic& info) {
  if (info.isNull()) return "";
  const rt::Dynamic code = rt::Reflect::field(info, "code");
  return code.isString() ? code.asString() : "";
}

// Scales from the bitmap data's own size, not the current scale, so repeated calls do not add up:
// data 320 wide shown at 1280 gets a scale of 4.
void sizeTo(display::Bitmap& video, double width, double height) {
  if (!video.bitmapData) return;
  video.setScaleX(width / video.bitmapData->width());
  video.setScaleY(height / video.bitmapData->height());
}

}  // namespace

void VideoHandler::init1() {
  video = rt::make<display::Bitmap>(rt::make<display::BitmapData>(kDefaultWidth, kDefaultHeight, true, 0u));
  video->setVisible(false);
}

void VideoHandler::client_onMetaData(const rt::Dynamic& metadata) {
  if (video) sizeTo(*video, brindlekit::BkG::width, brindlekit::BkG::height);
}

void VideoHandler::netConnection_onNetStatus(const rt::Dynamic& info) { RT_TRACE(codeOf(info)); }

void VideoHandler::netStream_onAsyncError(const rt::Dynamic& error) { RT_TRACE("Error loading video"); }

void VideoHandler::onPlay(const rt::Dynamic& info) {
  if (codeOf(info) == "NetStream.Play.Start") played = true;
}

void VideoHandler::onEnd(const rt::Dynamic& info) {
  if (codeOf(info) == "NetStream.Play.Complete") ended = true;
}

void VideoHandler::onStop() {
  // While `ignoreShit` is set, no stop is reported, and that includes stop(), which goes through
  // here.
  if (!ignoreShit) stopped = true;
}

void VideoHandler::play() { RT_TRACE(vidPath); }

void VideoHandler::stop() { onStop(); }

void VideoHandler::restart() {
  play();
  restarted = true;
}

void VideoHandler::show() {
  if (video) video->setVisible(true);
}

void VideoHandler::hide() {
  if (video) video->setVisible(false);
}

void VideoHandler::alpha() {
  if (video) video->setAlpha(GlobalVideo::daAlpha1);
}

void VideoHandler::unalpha() {
  if (video) video->setAlpha(GlobalVideo::daAlpha2);
}

void VideoHandler::update(double elapsed) {
  if (!video) return;
  video->setX(GlobalVideo::calc(0).value_or(0));
  video->setY(GlobalVideo::calc(1).value_or(0));
  sizeTo(*video, GlobalVideo::calc(2).value_or(0), GlobalVideo::calc(3).value_or(0));
}

}  // namespace beatwick
