#pragma once
// A back-pointer that notices when its target is freed. A class that others
// point back at derives from rt::WeakTarget; holders keep an rt::Weak<T>,
// which reads as null once the target's destructor has run, so a holder that
// outlives its owner (a timer whose manager was destroyed) never touches
// freed memory. The target allocates one small anchor when it is built;
// Weak copies share it. Main thread only, like the rest of the object model.
#include <memory>

namespace rt {

class WeakTarget;

namespace weak_detail {
struct Anchor {
  WeakTarget* target;
};
}  // namespace weak_detail

class WeakTarget {
 public:
  WeakTarget() : anchor_(std::make_shared<weak_detail::Anchor>(weak_detail::Anchor{this})) {}
  // A copy is a different object: it gets an anchor of its own.
  WeakTarget(const WeakTarget&) : WeakTarget() {}
  WeakTarget& operator=(const WeakTarget&) { return *this; }
  ~WeakTarget() { anchor_->target = nullptr; }

  const std::shared_ptr<weak_detail::Anchor>& weakAnchor() const noexcept { return anchor_; }

 private:
  std::shared_ptr<weak_detail::Anchor> anchor_;
};

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* target) : anchor_(target ? static_cast<const WeakTarget*>(target)->weakAnchor() : nullptr) {}
  Weak& operator=(T* target) { return *this = Weak(target); }
  Weak& operator=(std::nullptr_t) {
    anchor_.reset();
    return *this;
  }

  // Null when none was set or the target is gone.
  T* get() const noexcept { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
  T* operator->() const noexcept { return get(); }
  T& operator*() const noexcept { return *get(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  bool operator==(const T* other) const noexcept { return get() == other; }
  bool operator==(std::nullptr_t) const noexcept { return get() == nullptr; }

 private:
  std::shared_ptr<weak_detail::Anchor> anchor_;
};

}  // namespace rt
