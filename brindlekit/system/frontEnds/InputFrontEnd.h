#pragma once
// The input managers (BkG.inputs): keyboard, mouse, touch, gamepads and the
// game's action manager, served in the order they were added. Fans the game
// loop's update, reset and focus calls out to all of them. One manager per
// class name.
#include <vector>

#include "brindlekit/system/frontEnds/IBkInputManager.h"
#include "runtime/Object.h"

namespace brindlekit {

class InputFrontEnd : public rt::Object {
 public:
  // Returns the manager whether or not it was listed: one of a class name
  // already present is left out. Null is ignored.
  template <class T>
  rt::Ref<T> add(const rt::Ref<T>& manager) {
    addManager(manager);
    return manager;
  }
  // Puts `replacement` in the place of `old`; null (and no change) when `old`
  // is not listed. The old manager is not destroyed here.
  template <class T>
  rt::Ref<T> replace(const rt::Ref<IBkInputManager>& old, const rt::Ref<T>& replacement) {
    return replaceManager(old, replacement) ? replacement : nullptr;
  }

  void reset();
  void update();
  void onFocus();
  void onFocusLost();
  void onStateSwitch();
  void destroy();

  std::vector<rt::Ref<IBkInputManager>> list;
  bool resetOnStateSwitch = true;

 private:
  void addManager(const rt::Ref<IBkInputManager>& manager);
  bool replaceManager(const rt::Ref<IBkInputManager>& old, const rt::Ref<IBkInputManager>& replacement);
};

}  // namespace brindlekit
