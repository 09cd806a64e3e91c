/*
 * Replaces the global operator new and delete so that heap allocations can be counted. The forms
 * of new, plain or aligned, throwing or not, go through one of two helpers that add one to a
 * shared counter and take memory from the C heap; the forms of delete give it back with free and
 * count nothing. allocationCount reads the counter, and an AllocationScope subtracts two such
 * readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every form of operator new is replaced, so that no library in the process
// pairs our delete with another allocator's new.
namespace {
// Relaxed order is enough, since the counter is a plain total and no thread relies on it to see
// other data.
std::atomic<uint64_t> gAllocations{0};

void* countedAllocate(std::size_t size) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which orThrow would take for a failure, so an empty request asks
  // for one byte.
  return std::malloc(size == 0 ? 1 : size);
}

void* countedAllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at alignment 64
  // become 163 / 64 * 64 = 128. A size of 0 stays 0 here and is raised to one alignment unit
  // below.
  std::size_t rounded = (size + align - 1) / align * align;
  return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

void* orThrow(void* p) {
  // The helpers count before they allocate, so a request that ends in this throw has been counted
  // too.
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

namespace bench {
uint64_t allocationCount() noexcept { return gAllocations.load(std::memory_order_relaxed); }
}  // namespace bench

void* operator new(std::size_t size) { return orThrow(countedAllocate(size)); }
void* operator new[](std::size_t size) { return orThrow(countedAllocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return orThrow(countedAllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return orThrow(countedAllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return countedAllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return countedAllocateAligned(size, a);
}

// free takes memory from both malloc and aligned_alloc, so the size and alignment arguments of the
// forms below can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
