#pragma once
// Function values: callables that can be stored in a Dynamic, passed around
// and compared.
//
// Identity: a method bound to an object is equal to the same method bound to
// the same object (however many times it was fetched), which is how signals
// remove a listener that was added as `obj.method`. Any other function value
// (a closure) is equal only to itself.
//
//   auto f = rt::Function::closure([](rt::Args args) { return rt::Dynamic(args.size() > 0); });
//   rt::Dynamic result = f->call({1, 2});
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

using Args = std::span<const Dynamic>;

class Function : public Object {
 public:
  using Body = std::function<Dynamic(Args)>;

  // A closure: compares by identity.
  static Ref<Function> closure(Body body);
  // A method bound to `target`: `methodKey` names the method uniquely (the
  // registry uses the address of its method entry). Holds `target` strongly,
  // as a stored bound method keeps its object alive.
  static Ref<Function> bound(Ref<Object> target, const void* methodKey, Body body);

  Dynamic call(Args args) const;
  Dynamic call(std::initializer_list<Dynamic> args) const {
    return call(Args(args.begin(), args.size()));
  }

  bool isBound() const noexcept { return methodKey_ != nullptr; }
  Object* target() const noexcept { return target_.get(); }
  const void* methodKey() const noexcept { return methodKey_; }

  // Same bound method on the same object, or the very same closure.
  static bool equals(const Function* a, const Function* b) noexcept;

  // Drops the target and the body, so a stored callback no longer keeps
  // anything alive; calling it afterwards throws.
  void clear() noexcept;

 private:
  Function(Ref<Object> target, const void* methodKey, Body body)
      : target_(std::move(target)), methodKey_(methodKey), body_(std::move(body)) {}

  Ref<Object> target_;
  const void* methodKey_ = nullptr;
  Body body_;
};

}  // namespace rt
