/*
 * Each enter-frame event passes the clock to countFrame, which keeps recent frame times in a ring,
 * counts them and rewrites the text when the smoothed number changes.
 */
#include "display/FPS.h"

#include <cmath>
#include <string>

#include "display/Lib.h"
#include "display/events/Event.h"
#include "display/text/TextFormat.h"

namespace display {

FPS::FPS(double x, double y, uint32_t color) : textColor_(color) {
  setX(x);
  setY(y);
  selectable = false;
  // Its count changes many times a second: it is painted in the background,
  // into a bitmap only as large as the text.
  paintInBackground = true;
  setAutoSize(TextFieldAutoSize::Left);
  setDefaultTextFormat(TextFormat(std::string("_sans"), 12.0, color));
  setText("FPS: ");
  enterFrame_ = addEventListener(Event::ENTER_FRAME, [this](Event&) { countFrame(Lib::getTimer()); });
}

// The listener captures this, so it must not outlive the object.
FPS::~FPS() { removeEventListener(Event::ENTER_FRAME, enterFrame_); }

void FPS::setTextColor(uint32_t color) {
  textColor_ = color;
  const TextFormat format(std::string("_sans"), 12.0, color);
  setDefaultTextFormat(format);
  setTextFormat(format);
}

void FPS::countFrame(double nowMs) {
  // Frames 1000 ms old or older leave the window, oldest first.
  while (count_ > 0 && times_[first_] <= nowMs - 1000) {
    first_ = (first_ + 1) % times_.size();
    --count_;
  }
  // A full ring gives up its oldest time to make room.
  if (count_ == times_.size()) {
    first_ = (first_ + 1) % times_.size();
    --count_;
  }
  times_[(first_ + count_) % times_.size()] = nowMs;
  ++count_;
  const int count = static_cast<int>(count_);
  // Averages this count with the previous one, halves rounding up: 59 and 60 show 60.
  const int averaged = static_cast<int>(std::floor((count + previousCount_) / 2.0 + 0.5));
  previousCount_ = count;
  if (averaged != currentFPS_ || text() == "FPS: ") {
    currentFPS_ = averaged;
    setText("FPS: " + std::to_string(currentFPS_));
  }
}

}  // namespace display
