#pragma once
// Counts the heap allocations the calling thread makes while a scope is
// open, through the sanitizer's allocation hooks (every malloc and operator
// new of the process passes them; those of other threads are not counted).
// Without the sanitizers there are no hooks: `available` says so and the
// count stays 0.
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
// Part of the sanitizer runtime's interface (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace beatwick::test {

class ThreadAllocations {
 public:
  ThreadAllocations() {
    count() = 0;
    counting() = true;
  }
  ~ThreadAllocations() { counting() = false; }
  ThreadAllocations(const ThreadAllocations&) = delete;
  ThreadAllocations& operator=(const ThreadAllocations&) = delete;

  uint64_t allocations() const { return count(); }

  static bool available() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&onAllocate, &onFree) != 0;
    return installed;
#else
    return false;
#endif
  }

 private:
  static uint64_t& count() {
    static thread_local uint64_t allocations = 0;
    return allocations;
  }
  static bool& counting() {
    static thread_local bool on = false;
    return on;
  }
  static void onAllocate(const volatile void*, size_t) {
    if (counting()) ++count();
  }
  static void onFree(const volatile void*) {}
};

}  // namespace beatwick::test
