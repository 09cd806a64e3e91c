#pragma once
// An ordered group of members of type T (every T a BkBasic). Updates and
// draws its members in order, hands dead members out again (recycling) up
// to an optional size limit and reports additions and removals.
//
// Class references are template arguments: getFirstAvailable<U>() matches
// instances of U, and with `force` only members whose dynamic type is exactly
// U; recycle<U>() makes a new U with rt::make<U>() when nothing is reused.
#include <algorithm>
#include <functional>
#include <typeinfo>

#include "brindlekit/BkG.h"
#include "brindlekit/BkTypedGroupBase.h"
#include "brindlekit/math/BkRandom.h"

namespace brindlekit {

template <class T>
class BkTypedGroupIterator;

template <class T>
class BkTypedGroup : public BkTypedGroupBase {
  static_assert(std::is_base_of_v<BkBasic, T>, "group members are BkBasic objects");

 public:
  using Factory = std::function<rt::Ref<T>()>;
  using Function = std::function<void(T*)>;
  using Comparator = std::function<int32_t(int32_t order, T* a, T* b)>;
  using Filter = std::function<bool(T*)>;

  explicit BkTypedGroup(int32_t maxSize = 0) : BkTypedGroupBase(maxSize) {}

  // Typed slot access; null for a null slot or an index outside the slots.
  T* at(int32_t index) const {
    if (!members || index < 0 || index >= static_cast<int32_t>(members->size())) return nullptr;
    return static_cast<T*>((*members)[index].get());
  }

  rt::Ref<T> add(const rt::Ref<T>& object) { return typed(addBasic(object)); }
  // add() of each, in order, in time linear in the members and the objects.
  void addAll(const std::vector<rt::Ref<T>>& objects) {
    addBasics(std::vector<rt::Ref<BkBasic>>(objects.begin(), objects.end()));
  }
  rt::Ref<T> insert(int32_t position, const rt::Ref<T>& object) { return typed(insertBasic(position, object)); }
  rt::Ref<T> remove(const rt::Ref<T>& object, bool splice = false) { return typed(removeBasic(object, splice)); }
  rt::Ref<T> replace(const rt::Ref<T>& oldObject, const rt::Ref<T>& newObject) {
    return typed(replaceBasic(oldObject, newObject));
  }

  // Without a class nothing is forced to match, so `force` finds nothing.
  rt::Ref<T> getFirstAvailable(bool force = false) const {
    if (force) return nullptr;
    return typed(firstMember([](BkBasic& m) { return !m.exists; }));
  }

  template <class U>
  rt::Ref<T> getFirstAvailable(bool force = false) const {
    return typed(firstMember([force](BkBasic& m) {
      if (m.exists || !dynamic_cast<U*>(&m)) return false;
      return !force || typeid(m) == typeid(U);
    }));
  }

  rt::Ref<T> getFirstExisting() const { return typed(BkTypedGroupBase::getFirstExisting()); }
  rt::Ref<T> getFirstAlive() const { return typed(BkTypedGroupBase::getFirstAlive()); }
  rt::Ref<T> getFirstDead() const { return typed(BkTypedGroupBase::getFirstDead()); }

  // Hands out a member to reuse, or a new one from the factory. A full
  // limited group rotates through its slots whatever their flags; a slot
  // left null by a non-splicing remove is filled from the factory instead of
  // being handed out as null.
  rt::Ref<T> recycle(const Factory& factory = nullptr, bool force = false, bool revive = true) {
    return recycleWith([this, force] { return getFirstAvailable(force); }, factory, revive);
  }

  template <class U>
  rt::Ref<T> recycle(Factory factory = nullptr, bool force = false, bool revive = true) {
    if (!factory) factory = [] { return rt::Ref<T>(rt::make<U>()); };
    return recycleWith([this, force] { return getFirstAvailable<U>(force); }, factory, revive);
  }

  // A random slot (null slots included, so the answer may be null) between
  // startIndex and the given length used as the inclusive end index, as the
  // generator clamps it; a length of 0 or less means the group's length.
  rt::Ref<T> getRandom(int32_t startIndex = 0, int32_t length = 0) const {
    if (!members || !BkG::random) return nullptr;
    if (startIndex < 0) startIndex = 0;
    if (length <= 0) length = this->length;
    return typed(BkG::random->getObject(*members, nullptr, startIndex, length));
  }

  rt::Ref<T> recycleCreateObject(const Factory& factory) {
    if (!factory) return nullptr;
    rt::Ref<T> object = factory();
    if (!object) return nullptr;
    return add(object);
  }

  // Stable sort of the slots by function(order, a, b) < 0. Null slots compare
  // equal to everything, keeping their places relative to each other.
  void sort(const Comparator& function, int32_t order = -1) {
    if (!members) return;
    std::stable_sort(members->begin(), members->end(), [&](const rt::Ref<BkBasic>& a, const rt::Ref<BkBasic>& b) {
      return function(order, static_cast<T*>(a.get()), static_cast<T*>(b.get())) < 0;
    });
  }

  void forEach(const Function& fn, bool recurse = false) { each(fn, recurse, [](BkBasic&) { return true; }); }
  void forEachAlive(const Function& fn, bool recurse = false) {
    each(fn, recurse, [](BkBasic& m) { return m.exists && m.alive; });
  }
  void forEachDead(const Function& fn, bool recurse = false) {
    each(fn, recurse, [](BkBasic& m) { return !m.alive; });
  }
  void forEachExists(const Function& fn, bool recurse = false) {
    each(fn, recurse, [](BkBasic& m) { return m.exists; });
  }
  template <class U>
  void forEachOfType(const std::function<void(U*)>& fn, bool recurse = false) {
    eachIn<U>(this, fn, recurse, [](BkBasic&) { return true; });
  }

  BkTypedGroupIterator<T> iterator(Filter filter = nullptr) const {
    return BkTypedGroupIterator<T>(members, std::move(filter));
  }

 private:
  static rt::Ref<T> typed(const rt::Ref<BkBasic>& basic) { return rt::staticCast<T>(basic); }

  template <class Pred>
  rt::Ref<BkBasic> firstMember(Pred pred) const {
    for (int32_t i = 0; members && i < length && i < static_cast<int32_t>(members->size()); ++i) {
      const rt::Ref<BkBasic>& member = (*members)[i];
      if (member && pred(*member)) return member;
    }
    return nullptr;
  }

  template <class Find>
  rt::Ref<T> recycleWith(Find find, const Factory& factory, bool revive) {
    if (maxSize <= 0) {
      rt::Ref<T> available = find();
      if (available) {
        if (revive) available->revive();
        return available;
      }
      return recycleCreateObject(factory);
    }
    if (isFull()) {
      rt::Ref<T> slot = typed(takeRotationSlot());
      if (!slot) return recycleCreateObject(factory);
      if (revive) slot->revive();
      return slot;
    }
    return recycleCreateObject(factory);
  }

  template <class Pred>
  void each(const Function& fn, bool recurse, Pred pred) {
    eachIn<T>(this, fn, recurse, pred);
  }

  // With recurse, a qualifying member that holds a group has that group's
  // members visited first; the function sees the members that are U.
  template <class U, class Pred>
  static void eachIn(BkTypedGroupBase* group, const std::function<void(U*)>& fn, bool recurse, Pred pred) {
    group->walk([&](BkBasic* m) {
      if (!pred(*m)) return;
      if (recurse) {
        if (BkTypedGroupBase* inner = resolveGroup(m)) eachIn<U>(inner, fn, true, pred);
      }
      if (auto* u = dynamic_cast<U*>(m)) fn(u);
    });
  }

};

// Walks a group's slots as they were when the iterator was made (appended
// members are not visited), skipping null slots and those the filter refuses.
template <class T>
class BkTypedGroupIterator {
 public:
  using Filter = std::function<bool(T*)>;

  BkTypedGroupIterator(std::shared_ptr<BkTypedGroupBase::Slots> groupMembers, Filter filter = nullptr)
      : _groupMembers(std::move(groupMembers)),
        _filter(std::move(filter)),
        _length(_groupMembers ? static_cast<int32_t>(_groupMembers->size()) : 0) {}

  bool hasNext() {
    while (_cursor < _length) {
      T* element = current();
      if (element && (!_filter || _filter(element))) break;
      ++_cursor;
    }
    return _cursor < _length;
  }

  rt::Ref<T> next() {
    if (!hasNext()) return nullptr;
    rt::Ref<T> element(current());
    ++_cursor;
    return element;
  }

 private:
  // The array may have shrunk since the iterator was made.
  T* current() const {
    if (!_groupMembers || _cursor >= static_cast<int32_t>(_groupMembers->size())) return nullptr;
    return static_cast<T*>((*_groupMembers)[_cursor].get());
  }

  std::shared_ptr<BkTypedGroupBase::Slots> _groupMembers;
  Filter _filter;
  int32_t _cursor = 0;
  int32_t _length;
};

using BkGroup = BkTypedGroup<BkBasic>;

}  // namespace brindlekit
