/*
 * Creates, calls and compares callable values; both factories feed one constructor, and the null
 * method key given to a closure later decides how it compares.
 */
#include "runtime/Function.h"

#include "runtime/Error.h"

namespace rt {

Ref<Function> Function::closure(Body body) {
  return Ref<Function>(new Function(nullptr, nullptr, std::move(body)));
}

Ref<Function> Function::bound(Ref<Object> target, const void* methodKey, Body body) {
  return Ref<Function>(new Function(std::move(target), methodKey, std::move(body)));
}

Dynamic Function::call(Args args) const {
  if (!body_) throw Error("Cannot call a cleared function");
  return body_(args);
}

bool Function::equals(const Function* a, const Function* b) noexcept {
  if (a == b) return true;
  if (!a || !b) return false;
  // Closures have a null key and a null target, so without the first test two different closures
  // would compare equal.
  return a->methodKey_ != nullptr && a->methodKey_ == b->methodKey_ && a->target_ == b->target_;
}

void Function::clear() noexcept {
  body_ = nullptr;
  target_ = nullptr;
}

}  // namespace rt
