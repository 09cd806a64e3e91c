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

template <class T>
class VectorSnapshot;

// A growable vector of numbers shared by reference (drawing commands keep the
// caller's vectors, not copies). Shrinking keeps the storage, so vectors that are
// emptied and refilled every frame stop allocating once they reach their size.
//
// Readers that must see the numbers as they were at one moment (a shader
// fill's parameter values) take a VectorSnapshot instead of a copy: the
// vector hands them its numbers before its first change after that moment,
// so nothing is copied while it stays unchanged. Every member that can change
// the numbers or move their storage does that hand-over first (`changing`).
//
// A vector filled only through extendWithin also knows the smallest and
// largest of its numbers (as floats), which readers would otherwise have to
// find by reading them all again.
template <class T>
class Vector : public rt::Object {
 public:
  using Storage = std::vector<T, UnfilledAllocator<T>>;

  Vector() = default;
  explicit Vector(std::size_t length) : items_(length, T()) {}
  Vector(std::initializer_list<T> items) : items_(items) {}
  // A copy starts without the original's snapshots.
  Vector(const Vector& other) : rt::Object(other), items_(other.items_) {}
  Vector& operator=(const Vector& other) {
    if (this != &other) {
      changing();
      items_ = other.items_;
    }
    return *this;
  }
  ~Vector() override {
    if (snapshots_) handOverAll(false);
  }

  std::size_t length() const { return items_.size(); }
  // Truncates or pads with zeros; 0 empties the vector.
  void setLength(std::size_t n) {
    if (n == items_.size()) return;
    rangeKnown_ = false;
    if (snapshots_) handOverAll(n == 0);
    items_.resize(n, T());
  }
  bool empty() const { return items_.empty(); }

  void push(T value) {
    changing();
    items_.push_back(value);
  }
  // Reading past the end gives 0, as an unset slot would.
  T get(std::size_t i) const { return i < items_.size() ? items_[i] : T(); }
  // Writing past the end grows the vector, filling the gap with zeros.
  void set(std::size_t i, T value) {
    changing();
    if (i >= items_.size()) items_.resize(i + 1, T());
    items_[i] = value;
  }
  // Removes `count` items from `start` (both clamped to the vector).
  void splice(std::size_t start, std::size_t count) {
    if (start >= items_.size()) return;
    changing();
    const std::size_t end = count > items_.size() - start ? items_.size() : start + count;
    items_.erase(items_.begin() + start, items_.begin() + end);
  }
  // How many numbers fit before the storage grows.
  std::size_t capacity() const { return items_.capacity(); }
  void reserve(std::size_t n) {
    if (n <= items_.capacity()) return;
    changing();
    items_.reserve(n);
  }
  // Appends n numbers left unset and returns where they start, for the caller
  // to fill in every one: one growth check for a group of values instead of
  // one per value, and no zeroing of what is written next.
  T* extend(std::size_t n) {
    changing();
    const std::size_t old = items_.size();
    items_.resize(old + n);
    return items_.data() + old;
  }
  // As extend, for a caller that writes n numbers whose smallest and largest
  // as floats are `low` and `high` (NaN when any number is NaN): the vector
  // keeps knowing its range while it is filled this way from empty.
  T* extendWithin(std::size_t n, float low, float high) {
    const bool known = rangeKnown_ || items_.empty();
    const float lowest = items_.empty() || low < low_ ? low : low_;
    const float highest = items_.empty() || high > high_ ? high : high_;
    T* at = extend(n);
    // A zero bound is kept as +0, so the range is the same whatever order
    // the numbers came in; a NaN leaves it unknown.
    if (known && n > 0 && low <= high) {
      low_ = lowest + 0.0f;
      high_ = highest + 0.0f;
      rangeKnown_ = true;
    }
    return at;
  }
  // The smallest and largest of the numbers as floats (a zero bound as +0),
  // when the vector knows them (see extendWithin).
  bool knownRange(float& low, float& high) const {
    if (!rangeKnown_) return false;
    low = low_;
    high = high_;
    return true;
  }

  const T* data() const { return items_.data(); }
  // Writable access hands the numbers over first: the caller may change them.
  T* data() {
    changing();
    return items_.data();
  }
  T operator[](std::size_t i) const { return items_[i]; }
  T& operator[](std::size_t i) {
    changing();
    return items_[i];
  }
  // A copy of the numbers, for comparisons in tests and tools (not for
  // per-frame code: it allocates).
  std::vector<T> items() const { return std::vector<T>(items_.begin(), items_.end()); }

 private:
  friend class VectorSnapshot<T>;

  void changing() {
    rangeKnown_ = false;
    if (snapshots_) handOverAll(false);
  }
  void handOverAll(bool emptying);

  Storage items_;
  // The snapshots still reading `items_` in place, linked through themselves.
  VectorSnapshot<T>* snapshots_ = nullptr;
  bool rangeKnown_ = false;
  float low_ = 0;
  float high_ = 0;
};

using FloatVector = Vector<double>;
using IntVector = Vector<int32_t>;

}  // namespace display

#include "display/VectorSnapshot.h"
