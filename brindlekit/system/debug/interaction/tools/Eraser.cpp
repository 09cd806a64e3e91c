/*
 * Both triggers, the key check in the frame update and activation, end in one deletion pass over
 * the selection held by the brain. Non-group members are killed, and when removal is asked for,
 * the current state's tree of groups is searched for each of them. The selection is emptied after
 * that walk.
 */
#include "brindlekit/system/debug/interaction/tools/Eraser.h"

#include "brindlekit/BkG.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/debug/interaction/Interaction.h"
#include "runtime/Reflect.h"

namespace brindlekit {

Tool& Eraser::init(Interaction& brain) {
  Tool::init(brain);
  _name = "Eraser";
  return *this;
}

void Eraser::update() {
  if (_brain->keyJustPressed(KEY_DELETE)) doDeletion(_brain->keyPressed(KEY_SHIFT));
}

void Eraser::activate() {
  doDeletion(_brain->keyPressed(KEY_SHIFT));
  _brain->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
  if (!_brain->selectedItems) return;
  findAndDelete(*_brain->selectedItems, remove);
  _brain->selectedItems->clear();
}

void Eraser::findAndDelete(BkGroup& items, bool remove) {
  // Killing may remove members from groups; the selection itself is not
  // touched until the walk is over.
  const auto& members = items.members;
  for (size_t i = 0; members && i < members->size(); ++i) {
    // This reference keeps the object alive while killing or removal drops it from the groups that
    // hold it.
    rt::Ref<BkBasic> member = (*members)[i];
    if (!member || dynamic_cast<BkTypedGroupBase*>(member.get())) continue;
    member->kill();
    if (remove && BkG::get_state()) removeFromMemory(*member, *BkG::get_state());
  }
}

// Descends into nested groups and goes on after a match, so an object listed in two groups is
// removed from both.
void Eraser::removeFromMemory(BkBasic& item, BkTypedGroupBase& group) {
  const auto& members = group.members;
  for (size_t i = 0; members && i < members->size(); ++i) {
    rt::Ref<BkBasic> entry = (*members)[i];
    if (!entry) continue;
    if (auto* inner = dynamic_cast<BkTypedGroupBase*>(entry.get())) {
      removeFromMemory(item, *inner);
    } else if (entry.get() == &item) {
      // Groups of every member type share the removal by name.
      const rt::Dynamic args[] = {rt::Dynamic(entry), rt::Dynamic(false)};
      rt::Reflect::callMethod(rt::Dynamic(rt::refOf(&group)), "remove", args);
    }
  }
}

}  // namespace brindlekit
