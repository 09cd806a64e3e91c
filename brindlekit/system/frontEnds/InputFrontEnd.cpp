/*
 * Keeps the input managers in the order they were added and passes each loop event to them in that
 * order.
 */
#include "brindlekit/system/frontEnds/InputFrontEnd.h"

#include "brindlekit/system/frontEnds/ShortClassName.h"

namespace brindlekit {

// Duplicates are judged by class name, not identity: a second manager of a listed class is dropped
// silently and the first stays.
void InputFrontEnd::addManager(const rt::Ref<IBkInputManager>& manager) {
  if (!manager) return;
  const std::string name = ShortClassName::of(*manager);
  for (const auto& listed : list) {
    if (ShortClassName::of(*listed) == name) return;
  }
  list.push_back(manager);
}

bool InputFrontEnd::replaceManager(const rt::Ref<IBkInputManager>& old,
                                   const rt::Ref<IBkInputManager>& replacement) {
  // The replacement takes over the same slot and so the same turn; its class name is not compared
  // with the others.
  for (auto& listed : list) {
    if (listed != old) continue;
    listed = replacement;
    return true;
  }
  return false;
}

void InputFrontEnd::reset() {
  for (size_t i = 0; i < list.size(); ++i) list[i]->reset();
}

void InputFrontEnd::update() {
  for (size_t i = 0; i < list.size(); ++i) list[i]->update();
}

void InputFrontEnd::onFocus() {
  for (size_t i = 0; i < list.size(); ++i) list[i]->onFocus();
}

void InputFrontEnd::onFocusLost() {
  for (size_t i = 0; i < list.size(); ++i) list[i]->onFocusLost();
}

void InputFrontEnd::onStateSwitch() {
  if (resetOnStateSwitch) reset();
}

void InputFrontEnd::destroy() {
  // The managers are destroyed but stay listed.
  for (const auto& manager : list) {
    if (manager) manager->destroy();
  }
}

}  // namespace brindlekit
