#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace display {

// Storage whose growth without a value leaves new numbers as they are: the
// callers of Vector::extend write every one of them right away, and zeroing
// them first would double the stores of the per-frame draw lists. Every other
// growth gives its value explicitly (zeros).
template <class T>
struct UnfilledAllocator {
  using value_type = T;
  UnfilledAllocator() = default;
  template <class U>
  UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* at, std::size_t n) noexcept { std::allocator<T>().deallocate(at, n); }
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const UnfilledAllocator<U>&) const noexcept {
    return true;
  }
};

// A growable vector of numbers shared by reference (drawing commands keep the
// caller's vectors, not copies). Shrinking keeps the storage, so vectors that are
// emptied and refilled every frame stop allocating once they reach their size.
template <class T>
class Vector : public rt::Object {
 public:
  Vector() = default;
  explicit Vector(std::size_t length) : items_(length, T()) {}
  Vector(std::initializer_list<T> items) : items_(items) {}

  std::size_t length() const { return items_.size(); }
  // Truncates or pads with zeros; 0 empties the vector.
  void setLength(std::size_t n) { items_.resize(n, T()); }
  bool empty() const { return items_.empty(); }

  void push(T value) { items_.push_back(value); }
  // Reading past the end gives 0, as an unset slot would.
  T get(std::size_t i) const { return i < items_.size() ? items_[i] : T(); }
  // Writing past the end grows the vector, filling the gap with zeros.
  void set(std::size_t i, T value) {
    if (i >= items_.size()) items_.resize(i + 1, T());
    items_[i] = value;
  }
  // Removes `count` items from `start` (both clamped to the vector).
  void splice(std::size_t start, std::size_t count) {
    if (start >= items_.size()) return;
    const std::size_t end = count > items_.size() - start ? items_.size() : start + count;
    items_.erase(items_.begin() + start, items_.begin() + end);
  }
  void reserve(std::size_t n) { items_.reserve(n); }
  // Appends n numbers left unset and returns where they start, for the caller
  // to fill in every one: one growth check for a group of values instead of
  // one per value, and no zeroing of what is written next.
  T* extend(std::size_t n) {
    const std::size_t old = items_.size();
    items_.resize(old + n);
    return items_.data() + old;
  }

  const T* data() const { return items_.data(); }
  T* data() { return items_.data(); }
  T operator[](std::size_t i) const { return items_[i]; }
  T& operator[](std::size_t i) { return items_[i]; }
  // A copy of the numbers, for comparisons in tests and tools (not for
  // per-frame code: it allocates).
  std::vector<T> items() const { return std::vector<T>(items_.begin(), items_.end()); }

 private:
  std::vector<T, UnfilledAllocator<T>> items_;
};

using FloatVector = Vector<double>;
using IntVector = Vector<int32_t>;

}  // namespace display
