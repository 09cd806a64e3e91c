/*
 * Runs a button's optional callback and sound; destroy() clears both, so firing afterwards does
 * nothing until one is set again.
 */
#include "brindlekit/ui/BkButtonEvent.h"

#include "brindlekit/system/BkSound.h"

namespace brindlekit {

BkButtonEvent::BkButtonEvent(Callback callback_, rt::Ref<BkSound> sound_)
    : callback(std::move(callback_)), sound(std::move(sound_)) {}

BkButtonEvent::~BkButtonEvent() = default;

void BkButtonEvent::fire() {
  if (callback) callback();
  if (sound) sound->play(true, 0);
}

void BkButtonEvent::destroy() {
  callback = nullptr;
  if (sound) sound->destroy();
  sound = nullptr;
}

}  // namespace brindlekit
