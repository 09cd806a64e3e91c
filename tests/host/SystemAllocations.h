#pragma once
// The window system and GL driver keep allocations for the life of the
// process, partly in libraries they unload again (so they cannot be matched
// by name): the leak checker looks away while real windows are opened, drawn
// to and closed. Everything else a test does is still checked.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace hosttest {

class SystemAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  SystemAllocations() { __lsan_disable(); }
  ~SystemAllocations() { __lsan_enable(); }
#else
  // Without the leak checker a guard that does nothing, still held for a scope.
  SystemAllocations() {}
  ~SystemAllocations() {}
#endif
  SystemAllocations(const SystemAllocations&) = delete;
  SystemAllocations& operator=(const SystemAllocations&) = delete;
};

}  // namespace hosttest
