#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace display {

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
  // The numbers' storage: first, end and end of room, grown in the same
  // steps as a std::vector, so that an append that fits is a compare and a
  // pointer bump. Growth without a value (grow) leaves the new numbers as
  // they are: the callers of extend write every one of them right away, and
  // zeroing them first would double the stores of the per-frame draw lists.
  // Every other growth gives its value explicitly (zeros).
  class Storage {
   public:
    Storage() = default;
    Storage(std::size_t n, T value) { resize(n, value); }
    Storage(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    Storage(const Storage& other) { assign(other.begin(), other.end()); }
    Storage(Storage&& other) noexcept { swap(other); }
    Storage& operator=(const Storage& other) {
      if (this != &other) assign(other.begin(), other.end());
      return *this;
    }
    Storage& operator=(Storage&&) = delete;
    ~Storage() { release(); }

    std::size_t size() const { return static_cast<std::size_t>(end_ - first_); }
    std::size_t capacity() const { return static_cast<std::size_t>(limit_ - first_); }
    bool empty() const { return end_ == first_; }
    T* data() { return first_; }
    const T* data() const { return first_; }
    T* begin() { return first_; }
    T* end() { return end_; }
    const T* begin() const { return first_; }
    const T* end() const { return end_; }
    T& operator[](std::size_t i) { return first_[i]; }
    const T& operator[](std::size_t i) const { return first_[i]; }

    // Whether n more numbers fit without moving the storage. Compared as
    // addresses, so that the sum is the new end growWithin stores.
    bool fits(std::size_t n) const {
      return reinterpret_cast<std::uintptr_t>(end_) + n * sizeof(T) <= reinterpret_cast<std::uintptr_t>(limit_);
    }
    // Appends n unset numbers into room there is (see fits); returns the first.
    T* growWithin(std::size_t n) {
      T* at = end_;
      end_ += n;
      return at;
    }
    // Appends n unset numbers, moving to larger storage when they do not fit.
    T* grow(std::size_t n) {
      if (!fits(n)) reallocate(size() + std::max(size(), n));
      return growWithin(n);
    }
    void resize(std::size_t n, T value) {
      const std::size_t old = size();
      if (n <= old) {
        end_ = first_ + n;
        return;
      }
      std::fill_n(grow(n - old), n - old, value);
    }
    void push_back(T value) { *grow(1) = value; }
    void erase(T* from, T* to) { end_ = std::copy(to, end_, from); }
    void reserve(std::size_t n) {
      if (n > capacity()) reallocate(n);
    }
    void assign(const T* from, const T* to) {
      const std::size_t n = static_cast<std::size_t>(to - from);
      end_ = first_;
      if (n > capacity()) reallocate(n);
      end_ = std::copy(from, to, first_);
    }
    void clear() { end_ = first_; }
    void swap(Storage& other) noexcept {
      std::swap(first_, other.first_);
      std::swap(end_, other.end_);
      std::swap(limit_, other.limit_);
    }

   private:
    void reallocate(std::size_t room) {
      T* first = std::allocator<T>().allocate(room);
      T* end = std::copy(first_, end_, first);
      release();
      first_ = first;
      end_ = end;
      limit_ = first + room;
    }
    void release() {
      if (first_) std::allocator<T>().deallocate(first_, capacity());
    }

    T* first_ = nullptr;
    T* end_ = nullptr;
    T* limit_ = nullptr;
  };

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
    forgetRange();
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
    // Per quad of every batch: what fits, with nothing to hand over, stays inline.
    if (!snapshots_ && items_.fits(n)) [[likely]] {
      forgetRange();
      return items_.growWithin(n);
    }
    return extendSlowly(n);
  }
  // As extend, for a caller that writes n numbers whose smallest and largest
  // as floats are `low` and `high` (NaN when any number is NaN): the vector
  // keeps knowing its range while it is filled this way from empty.
  T* extendWithin(std::size_t n, float low, float high) {
    // The usual append to a batch's list, once a few quads have set its
    // range: numbers within the range it knows (every comparison with an
    // unknown, NaN, range is false), nothing to hand over, room enough.
    if (n > 0 && low >= low_ && high <= high_ && low <= high && !snapshots_ && items_.fits(n)) [[likely]] {
      return items_.growWithin(n);
    }
    return extendWithinSlowly(n, low, high);
  }
  // The smallest and largest of the numbers as floats (a zero bound as +0),
  // when the vector knows them (see extendWithin).
  bool knownRange(float& low, float& high) const {
    if (!rangeKnown()) return false;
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

  bool rangeKnown() const { return low_ == low_; }
  void forgetRange() { low_ = std::numeric_limits<float>::quiet_NaN(); }
  void changing() {
    forgetRange();
    if (snapshots_) handOverAll(false);
  }
  void handOverAll(bool emptying);
  [[gnu::noinline, gnu::cold]] T* extendSlowly(std::size_t n) {
    changing();
    return items_.grow(n);
  }
  [[gnu::noinline, gnu::cold]] T* extendWithinSlowly(std::size_t n, float low, float high) {
    const bool known = rangeKnown() || items_.empty();
    const float lowest = items_.empty() || low < low_ ? low : low_;
    const float highest = items_.empty() || high > high_ ? high : high_;
    T* at = extendSlowly(n);
    // A zero bound is kept as +0, so the range is the same whatever order
    // the numbers came in; a NaN leaves it unknown.
    if (known && n > 0 && low <= high) {
      low_ = lowest + 0.0f;
      high_ = highest + 0.0f;
    }
    return at;
  }

  Storage items_;
  // The snapshots still reading `items_` in place, linked through themselves.
  VectorSnapshot<T>* snapshots_ = nullptr;
  // The range of the numbers while the vector knows it; low_ is NaN while it
  // does not (so that the range test of extendWithin's inline path fails).
  // Only ever known while the vector holds numbers.
  float low_ = std::numeric_limits<float>::quiet_NaN();
  float high_ = 0;
};

using FloatVector = Vector<double>;
using IntVector = Vector<int32_t>;

}  // namespace display

#include "display/VectorSnapshot.h"
