#pragma once
// A pool of reusable objects of one class.
//
// The slots below _count hold the free objects, the last one stored at the
// end. Taking an object out only lowers _count: the slot keeps its (now stale)
// reference, so the backing array never shrinks and, once it has grown to the
// working size, get/putUnsafe allocate nothing.
//
// The backing array keeps room for every object the pool has made, grown
// when an object is made (which allocates anyway), so handing made objects
// back never grows it: a scene that destroys many objects at once (and every
// object it destroys, mid-play) stores their parts without allocating.
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "brindlekit/util/IBkPool.h"
#include "runtime/Object.h"

namespace brindlekit {

template <class T>
class BkPool : public IBkPool {
  static_assert(std::is_base_of_v<rt::Object, T>, "pooled objects are rt::Objects");

 public:
  BkPool() = default;

  // The last stored object, or a new one built with no arguments when empty.
  // The element is not reset here: its own get() assigns its state.
  rt::Ref<T> get() {
    if (_count == 0) return make();
    --_count;
    return _pool[static_cast<size_t>(_count)];
  }

  // Stores obj unless it already sits in a stored slot. The whole backing
  // array is searched, so an object found only in a stale slot (taken out
  // earlier, still referenced there) is accepted again.
  void put(const rt::Ref<T>& obj) {
    if (!obj) return;
    for (size_t i = 0; i < _pool.size(); ++i) {
      if (_pool[i].get() == obj.get()) {
        if (static_cast<int>(i) < _count) return;
        break;
      }
    }
    putUnsafe(obj);
  }

  // Stores obj without looking for it: for elements that track their own
  // in-pool flag. Storing the same object twice stores it twice.
  void putUnsafe(const rt::Ref<T>& obj) {
    if (!obj) return;
    obj->destroy();
    store(obj);
  }

  void preAllocate(int numObjects) override {
    for (int i = 0; i < numObjects; ++i) store(make());
  }

  // Hands back the old backing array, stale slots included; destroys nothing.
  std::vector<rt::Ref<T>> clear() {
    std::vector<rt::Ref<T>> old;
    old.swap(_pool);
    _count = 0;
    _made = 0;
    return old;
  }

  std::vector<rt::Ref<rt::Object>> clearUntyped() override {
    std::vector<rt::Ref<T>> old = clear();
    return std::vector<rt::Ref<rt::Object>>(old.begin(), old.end());
  }

  int get_length() const { return _count; }

  // Backing array, exposed read-only for inspection (stale slots included).
  const std::vector<rt::Ref<T>>& slots() const { return _pool; }

 private:
  rt::Ref<T> make() {
    ++_made;
    if (_pool.capacity() < _made) _pool.reserve(std::max(_made, 2 * _pool.capacity()));
    return rt::make<T>();
  }

  void store(const rt::Ref<T>& obj) {
    size_t slot = static_cast<size_t>(_count);
    if (slot == _pool.size()) {
      _pool.push_back(obj);
    } else {
      _pool[slot] = obj;
    }
    ++_count;
  }

  std::vector<rt::Ref<T>> _pool;
  int _count = 0;
  size_t _made = 0;  // objects made since the pool was last cleared
};

}  // namespace brindlekit
