#pragma once
// One button event: a callback, then an optional sound played from its start.
#include <functional>

#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkSound;

class BkButtonEvent : public rt::Object, public IBkDestroyable {
 public:
  using Callback = std::function<void()>;

  explicit BkButtonEvent(Callback callback = nullptr, rt::Ref<BkSound> sound = nullptr);
  ~BkButtonEvent() override;

  // The callback, then the sound restarted from 0 even while it plays.
  void fire();
  // Drops the callback and destroys the sound.
  void destroy() override;

  Callback callback;
  rt::Ref<BkSound> sound;
};

}  // namespace brindlekit
