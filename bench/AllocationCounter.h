#pragma once
// Counts heap allocations made through operator new in the benchmark binary,
// so a benchmark can report allocations per iteration of a per-frame path.
#include <cstdint>

namespace bench {

// Number of operator new calls since the process started (main thread and others).
uint64_t allocationCount() noexcept;

// Counts the allocations made while one object of this type is alive.
class AllocationScope {
 public:
  AllocationScope() noexcept : start_(allocationCount()) {}
  uint64_t allocations() const noexcept { return allocationCount() - start_; }

 private:
  uint64_t start_;
};

}  // namespace bench
