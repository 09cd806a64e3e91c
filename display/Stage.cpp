/*
 * Keeps the stage's size, frame rate and focus, and walks the display tree depth first, passing
 * one event object down it. A new size is stored before its listeners run, whereas focus changes
 * hands between its two events.
 */
#include "display/Stage.h"

#include <algorithm>

#include "display/events/FocusEvent.h"

namespace display {

Stage::Stage(int width, int height, double frameRate)
    : stageWidth_(std::max(0, width)), stageHeight_(std::max(0, height)), frameRate_(60) {
  setFrameRate(frameRate);
}

void Stage::construct() {
  DisplayObjectContainer::construct();
  DisplayObject::setStage(this);  // the stage is on itself, without an "addedToStage" of its own
}

void Stage::resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == stageWidth_ && height == stageHeight_) return;
  stageWidth_ = width;
  stageHeight_ = height;
  Event event(Event::RESIZE);
  dispatchEvent(event);
}

void Stage::setFrameRate(double fps) {
  // Written as a negated test so that NaN is turned away along with zero and negatives; the
  // earlier rate, at first 60, then stays.
  if (!(fps > 0)) return;
  frameRate_ = std::clamp(fps, 0.01, 1000.0);
}

void Stage::setFocus(DisplayObject* object) {
  if (object == focus_.get()) return;
  if (focus_) {
    FocusEvent out(FocusEvent::FOCUS_OUT);
    focus_->dispatchEvent(out);
  }
  focus_.reset(object);
  if (focus_) {
    FocusEvent in(FocusEvent::FOCUS_IN);
    focus_->dispatchEvent(in);
  }
}

void Stage::broadcastEnterFrame() { broadcast(Event::ENTER_FRAME); }

void Stage::broadcast(std::string_view type) {
  Event event(type);
  broadcastTo(*this, event);
}

void Stage::broadcastTo(DisplayObject& object, Event& event) {
  // Holds the object through its own listeners and the walk below it, even if one of them drops
  // the last other reference.
  rt::Ref<DisplayObject> keep(&object);
  if (object.hasEventListener(event.type())) object.dispatchEvent(event);
  auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
  if (!container) return;
  // Index loop: listeners may add or remove children while the frame goes round.
  for (int i = 0; i < container->numChildren(); ++i) {
    rt::Ref<DisplayObject> child = container->children()[static_cast<std::size_t>(i)];
    broadcastTo(*child, event);
  }
}

}  // namespace display
