#pragma once
// The object model every layer builds on.
//
// Objects derive from rt::Object and are held by rt::Ref<T>, an intrusive,
// non-atomic reference-counting pointer (all game logic runs on the main
// thread). An object is freed when its last Ref goes away, never earlier:
// `destroy()` in the engine drops the references an object holds so that
// cycles break, but it never frees memory somebody still points at.
// Back-pointers (owner, parent, the camera of a draw item) are plain
// pointers or rt::Weak and do not own.
//
// Construction is two-phase: rt::make<T>(args...) runs the C++ constructor,
// then the virtual `construct()` hook. Classes whose documented constructor
// calls a virtual operation (an object's constructor calling `initVars`,
// which sprites extend) make that call from `construct()`, so the most
// derived override runs, as callers expect.
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <functional>

namespace rt {

class Object {
 public:
  Object() = default;
  Object(const Object&) : refCount_(0) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  void retain() const noexcept { ++refCount_; }
  void release() const noexcept {
    if (--refCount_ == 0) delete this;
  }
  int32_t refCount() const noexcept { return refCount_; }

  // Second construction phase, run by rt::make after the constructor.
  // Overrides call the base first, as constructors would.
  virtual void construct() {}

 private:
  mutable int32_t refCount_ = 0;
};

template <class T>
class Ref {
 public:
  using element_type = T;

  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  explicit Ref(T* p) noexcept : ptr_(p) { if (ptr_) ptr_->retain(); }
  Ref(const Ref& o) noexcept : ptr_(o.ptr_) { if (ptr_) ptr_->retain(); }
  Ref(Ref&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) noexcept : ptr_(o.get()) { if (ptr_) ptr_->retain(); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(Ref<U>&& o) noexcept : ptr_(o.detach()) {}
  ~Ref() { if (ptr_) ptr_->release(); }

  Ref& operator=(const Ref& o) noexcept { reset(o.ptr_); return *this; }
  Ref& operator=(Ref&& o) noexcept {
    if (this != &o) { T* old = ptr_; ptr_ = o.ptr_; o.ptr_ = nullptr; if (old) old->release(); }
    return *this;
  }
  Ref& operator=(std::nullptr_t) noexcept { reset(); return *this; }

  // Retains the new object before releasing the old one, so that assigning an
  // object to a field that already holds it (or holds its owner) is safe.
  void reset(T* p = nullptr) noexcept {
    if (p) p->retain();
    T* old = ptr_;
    ptr_ = p;
    if (old) old->release();
  }
  T* detach() noexcept { T* p = ptr_; ptr_ = nullptr; return p; }

  T* get() const noexcept { return ptr_; }
  T* operator->() const noexcept { return ptr_; }
  T& operator*() const noexcept { return *ptr_; }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }

  template <class U> bool operator==(const Ref<U>& o) const noexcept { return ptr_ == o.get(); }
  bool operator==(const T* p) const noexcept { return ptr_ == p; }
  bool operator==(std::nullptr_t) const noexcept { return ptr_ == nullptr; }

 private:
  T* ptr_ = nullptr;
};

// The one factory for objects: constructor, then the virtual second phase.
template <class T, class... Args>
Ref<T> make(Args&&... args) {
  static_assert(std::is_base_of_v<Object, T>, "rt::make builds rt::Object subclasses");
  Ref<T> ref(new T(std::forward<Args>(args)...));
  ref->construct();
  return ref;
}

// Wraps an existing raw pointer (e.g. `this`) in a Ref that shares ownership.
template <class T>
Ref<T> refOf(T* p) noexcept { return Ref<T>(p); }

template <class T, class U>
Ref<T> dynamicCast(const Ref<U>& r) noexcept { return Ref<T>(dynamic_cast<T*>(r.get())); }

template <class T, class U>
Ref<T> staticCast(const Ref<U>& r) noexcept { return Ref<T>(static_cast<T*>(r.get())); }

}  // namespace rt

template <class T>
struct std::hash<rt::Ref<T>> {
  size_t operator()(const rt::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.get()); }
};
