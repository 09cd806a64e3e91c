#pragma once
// The member list behind every typed group. Slots hold BkBasic references
// (a slot may be null); BkTypedGroup<T> is the typed front door over it.
//
// Every member walk re-reads `length` and `members` before each slot, so
// members appended during a walk are visited in the same walk and a walk
// survives the group being cleared or destroyed under it. A member is
// retained for the duration of its own call, so removing it from inside
// its update cannot free it mid-call.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "brindlekit/BkBasic.h"
#include "brindlekit/util/BkSignal1.h"

namespace brindlekit {

class BkTypedGroupBase : public BkBasic {
 public:
  using Slots = std::vector<rt::Ref<BkBasic>>;

  // Null after destroy.
  std::shared_ptr<Slots> members;
  int32_t maxSize = 0;
  // Number of slots in use; the operations keep it equal to members->size().
  int32_t length = 0;
  int32_t _marker = 0;

  explicit BkTypedGroupBase(int32_t maxSize = 0);
  ~BkTypedGroupBase() override;
  static void registerClass();

  void destroy() override;
  void kill() override;
  void revive() override;
  void update(double elapsed) override;
  void draw() override;

  int32_t set_maxSize(int32_t value);
  void clear();

  int32_t getFirstNull() const;
  rt::Ref<BkBasic> getFirstExisting() const;
  rt::Ref<BkBasic> getFirstAlive() const;
  rt::Ref<BkBasic> getFirstDead() const;
  // Counts answer 0 for a group without members (a -1 there would break
  // every caller that sums or compares counts).
  int32_t countLiving() const;
  int32_t countDead() const;

  // Index of the object in `members` (identity), or -1.
  int32_t indexOf(const BkBasic* object) const;

  // Membership signals, dispatched with the member added or removed. Each
  // is created on its first read: a group whose signals were never read
  // dispatches nothing.
  const rt::Ref<BkSignal1>& get_memberAdded();
  const rt::Ref<BkSignal1>& get_memberRemoved();
  rt::Ref<BkSignal1> _memberAdded;
  rt::Ref<BkSignal1> _memberRemoved;

  // Walks slots 0 .. length-1, re-reading both before each slot.
  template <class Fn>
  void walk(Fn&& fn) const {
    for (int32_t i = 0; members && i < length && i < static_cast<int32_t>(members->size()); ++i) {
      rt::Ref<BkBasic> member = (*members)[i];
      if (member) fn(member.get());
    }
  }

  // The group behind an object: the object itself for a group, the inner
  // group of a sprite group, else null.
  static BkTypedGroupBase* resolveGroup(BkBasic* objectOrGroup);

  // How an object's overlap test walks a group: callback(member, x, y,
  // inScreenSpace, camera) for each non-null slot below the length read once,
  // answering true at the first true. Slots a callback removed are skipped.
  template <class Callback>
  static bool overlaps(Callback&& callback, BkTypedGroupBase* group, double x, double y, bool inScreenSpace,
                       BkCamera* camera) {
    if (!group) return false;
    const int32_t count = group->length;
    for (int32_t i = 0; i < count; ++i) {
      if (!group->members || i >= static_cast<int32_t>(group->members->size())) return false;
      rt::Ref<BkBasic> member = (*group->members)[i];
      if (member && callback(member.get(), x, y, inScreenSpace, camera)) return true;
    }
    return false;
  }

 protected:
  rt::Ref<BkBasic> addBasic(const rt::Ref<BkBasic>& object);
  // Adds each object as addBasic would, one after another, with one pass
  // over the members for them all: a long list built at once adds in linear
  // time, not looking through every member for every object.
  void addBasics(const std::vector<rt::Ref<BkBasic>>& objects);
  rt::Ref<BkBasic> insertBasic(int32_t position, const rt::Ref<BkBasic>& object);
  rt::Ref<BkBasic> removeBasic(const rt::Ref<BkBasic>& object, bool splice);
  rt::Ref<BkBasic> replaceBasic(const rt::Ref<BkBasic>& oldObject, const rt::Ref<BkBasic>& newObject);
  // The slot a full limited group hands out next, moving the marker on.
  rt::Ref<BkBasic> takeRotationSlot();
  bool isFull() const { return maxSize > 0 && length >= maxSize; }

  void dispatchAdded(BkBasic* member);
  void dispatchRemoved(BkBasic* member);


};

}  // namespace brindlekit
