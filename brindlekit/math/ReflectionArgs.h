#pragma once
// Reading the arguments of a call made by name (scripts, tweens, layouts):
// a missing or null argument takes the parameter's default, as optional
// parameters do.
#include <cstddef>

#include "runtime/Convert.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"

namespace brindlekit::reflection_args {

inline bool given(rt::Args args, size_t i) { return i < args.size() && !args[i].isNull(); }

inline double number(rt::Args args, size_t i, double fallback = 0) {
  return given(args, i) ? rt::fromDynamic<double>(args[i]) : fallback;
}

inline bool flag(rt::Args args, size_t i, bool fallback = false) {
  return given(args, i) ? rt::fromDynamic<bool>(args[i]) : fallback;
}

template <class T>
T value(rt::Args args, size_t i, T fallback) {
  return given(args, i) ? rt::fromDynamic<T>(args[i]) : fallback;
}

template <class T>
rt::Ref<T> object(rt::Args args, size_t i) {
  return given(args, i) ? rt::fromDynamic<rt::Ref<T>>(args[i]) : nullptr;
}

// A chaining method's result: the object it acted on.
template <class T>
rt::Dynamic self(T& object) {
  return rt::Dynamic(rt::refOf(&object));
}

}  // namespace brindlekit::reflection_args
