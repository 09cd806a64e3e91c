/*
 * Shows decoded pictures by the clock. fuck sets up a decoding thread and a black bitmap; play,
 * stop and changePlaying start and hold the clock, and on each enter-frame event advance works out
 * which picture is due and takes it from the thread's ring. Position is held in heldAt_ while
 * stopped and derived from startedAt_ while playing, so both must change together with playing_.
 */
#include "source/cutscene/WebmPlayer.h"

#include <cmath>
#include <cstring>

#include "display/Lib.h"
#include "display/events/Event.h"

namespace beatwick {

WebmPlayer::WebmPlayer() : display::Bitmap(nullptr, true), getTimer([] { return display::Lib::getTimer(); }) {}

WebmPlayer::~WebmPlayer() {
  if (enterFrame_) removeEventListener(display::Event::ENTER_FRAME, enterFrame_);
}

void WebmPlayer::construct() {
  display::Bitmap::construct();
  enterFrame_ = addEventListener(display::Event::ENTER_FRAME, [this](display::Event&) { advance(); });
}

void WebmPlayer::fuck(const rt::Ref<WebmIoFile>& io, bool sound) {
  std::unique_ptr<WebmDecoder> decoder = io->takeDecoder();
  // A reader already used once opens its file again.
  if (!decoder) decoder = std::make_unique<WebmDecoder>(io->path());
  const int w = decoder->width(), h = decoder->height();
  // The old thread is stopped and joined before a new one starts.
  decoding_.reset();
  decoding_ = std::make_unique<WebmDecodeThread>(std::move(decoder));
  if (!bitmapData || bitmapData->width() != w || bitmapData->height() != h) {
    bitmapData = rt::make<display::BitmapData>(w, h, false, 0xFF000000u);
  } else {
    bitmapData->fillRect(bitmapData->rect(), 0xFF000000u);
  }
  playing_ = false;
  ended_ = false;
  renderedCount = 0;
  savedCount_ = 0;
  droppedCount = 0;
  heldAt_ = 0;
  wasHitOnce = false;
}

double WebmPlayer::position() const {
  return playing_ ? getTimer() - startedAt_ : heldAt_;
}

double WebmPlayer::frameRate() const { return decoding_ ? decoding_->decoder().frameRate() : 0; }

int WebmPlayer::ready() const { return decoding_ ? decoding_->ready() : 0; }

void WebmPlayer::send(std::string_view type) {
  display::Event event(type);
  dispatchEvent(event);
}

void WebmPlayer::play() {
  if (playing_ || !decoding_) return;
  if (ended_) {
    // Nothing is left to show after the end: play from the start again.
    decoding_->rewind();
    ended_ = false;
    heldAt_ = 0;
    renderedCount = 0;
  }
  // Moves the start back by the time already played: held at 1500 and started at clock 9000,
  // startedAt_ is 7500 and the position goes on from 1500.
  startedAt_ = getTimer() - heldAt_;
  playing_ = true;
  send("play");
}

void WebmPlayer::stop(bool quiet) {
  if (!playing_) return;
  // Must come before playing_ is cleared, because position would then return the old heldAt_.
  heldAt_ = position();
  playing_ = false;
  if (!quiet) send("stop");
}

void WebmPlayer::restart() {
  if (!decoding_) return;
  // Clears playing_, without which the play at the end would return at once. Since stop also sets
  // heldAt_, the reset to 0 has to follow it.
  stop(true);
  renderedCount = 0;
  decoding_->rewind();
  ended_ = false;
  heldAt_ = 0;
  send("restart");
  play();
}

void WebmPlayer::changePlaying(bool playing) {
  send("restart");
  if (!playing) {
    savedCount_ = renderedCount;
    renderedCount = 0;
    stop(true);
    return;
  }
  renderedCount = savedCount_;
  // Unlike play, this does not rewind a video that has ended.
  if (!playing_ && decoding_ && !ended_) {
    startedAt_ = getTimer() - heldAt_;
    playing_ = true;
  }
  send("play");
}

void WebmPlayer::removePause() { savedCount_ = 0; }

void WebmPlayer::advance() {
  if (!playing_ || !decoding_) return;
  // At 25 pictures per second, 100 ms gives 2.5, so picture 2 is due.
  const auto due = static_cast<int32_t>(std::floor(position() * frameRate() / 1000.0));
  while (const WebmDecodeThread::Picture* picture = decoding_->front()) {
    if (picture->end) {
      // The end mark's index equals the number of pictures. For 48 pictures at 24 per second it
      // falls due at 2000 ms, which gives the last picture its full time.
      if (picture->index <= due) complete(picture->index);
      return;
    }
    if (picture->index > due) return;
    // A later picture is due too when this one's successor starts by now.
    if (picture->index < due && decoding_->ready() > 1) {
      decoding_->pop();
      ++droppedCount;
      continue;
    }
    // Copied before pop, which frees the buffer for the decoding thread to overwrite.
    show(*picture);
    decoding_->pop();
  }
}

void WebmPlayer::show(const WebmDecodeThread::Picture& picture) {
  // The sizes match because fuck makes the bitmap with the decoder's width and height.
  std::memcpy(bitmapData->mutablePixels(), picture.argb.data(), picture.argb.size() * sizeof(uint32_t));
  bitmapData->markDirty();
  renderedCount = picture.index + 1;
  wasHitOnce = true;
}

void WebmPlayer::complete(int32_t total) {
  renderedCount = total;
  // Set before the events go out; a later play sees it and rewinds.
  ended_ = true;
  send("complete");
  stop();
}

double WebmPlayer::width() const { return bitmapData ? bitmapData->width() * scaleX() : 0; }
double WebmPlayer::height() const { return bitmapData ? bitmapData->height() * scaleY() : 0; }

void WebmPlayer::setWidth(double value) {
  // A width of 1280 on a 640-pixel picture gives a scale of 2. Without a picture there is nothing
  // to divide by and the call has no effect.
  if (bitmapData && bitmapData->width() > 0) setScaleX(value / bitmapData->width());
}

void WebmPlayer::setHeight(double value) {
  if (bitmapData && bitmapData->height() > 0) setScaleY(value / bitmapData->height());
}

}  // namespace beatwick
