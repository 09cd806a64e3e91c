#pragma once
// The memory of one class's objects, from cell stores of the thread that
// makes them: objects made one after the other on a thread lie back to back
// (see BkCellStore). For a class's operator new and delete.
//
// Each thread gets its store on its first object. Stores are never
// destroyed, so an object may be freed after its thread ended, or during
// exit; an object freed on another thread joins that thread's store, which
// is safe because blocks are never freed. Objects of another size (a
// subclass with fields of its own) use the global heap.
#include <cstddef>
#include <new>

#include "brindlekit/util/BkCellStore.h"

namespace brindlekit {

template <class T, std::size_t kBlockBytes = 16384>
class BkThreadCells {
  // A cell lies at a multiple of its size from the start of a 64-byte
  // aligned block, so a class aligned to a line (a sprite) gets whole lines.
  static_assert(alignof(T) <= BkCellStore::kBlockAlignment && sizeof(T) % alignof(T) == 0);
  static constexpr bool kOverAligned = alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__;

 public:
  // The calling thread's store.
  static BkCellStore& store() {
    thread_local BkCellStore* cells = nullptr;
    if (!cells) cells = &BkCellStore::makeLasting(sizeof(T), kBlockBytes / sizeof(T));
    return *cells;
  }
  static void* take(std::size_t size) {
    if (size != sizeof(T)) {
      if constexpr (kOverAligned) return ::operator new(size, std::align_val_t{alignof(T)});
      return ::operator new(size);
    }
    return store().take();
  }
  static void give(void* memory, std::size_t size) noexcept {
    if (size != sizeof(T)) {
      if constexpr (kOverAligned) {
        ::operator delete(memory, size, std::align_val_t{alignof(T)});
      } else {
        ::operator delete(memory, size);
      }
      return;
    }
    store().give(memory);
  }
};

}  // namespace brindlekit
