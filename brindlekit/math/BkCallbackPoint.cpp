#include "brindlekit/math/BkCallbackPoint.h"

#include <utility>

#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

BkCallbackPoint::BkCallbackPoint(Callback setXCallback, Callback setYCallback,
                                 Callback setXYCallback)
    : BkPoint(0, 0),
      _setXCallback(std::move(setXCallback)),
      _setYCallback(std::move(setYCallback)),
      _setXYCallback(std::move(setXYCallback)) {
  if (_setXCallback) {
    if (!_setYCallback) _setYCallback = _setXCallback;
    if (!_setXYCallback) _setXYCallback = _setXCallback;
  }
}

BkPoint& BkCallbackPoint::set(double x, double y) {
  BkPoint::set(x, y);
  if (_setXYCallback) _setXYCallback(*this);
  return *this;
}

void BkCallbackPoint::destroy() {
  BkPoint::destroy();
  _setXCallback = nullptr;
  _setYCallback = nullptr;
  _setXYCallback = nullptr;
}

double BkCallbackPoint::set_x(double value) {
  BkPoint::set_x(value);
  if (_setXCallback) _setXCallback(*this);
  return value;
}

double BkCallbackPoint::set_y(double value) {
  BkPoint::set_y(value);
  if (_setYCallback) _setYCallback(*this);
  return value;
}

}  // namespace brindlekit

namespace brindlekit {

namespace {

// The point as a value for a script. Made here, not inside the callback: the
// compiler, inlining it there, loses which kind the value holds and warns of
// a string that is never in it.
[[gnu::noinline]] rt::Dynamic pointValue(BkPoint& point) { return rt::Dynamic(rt::refOf(&point)); }

// A function value called with the point, as a callback.
BkCallbackPoint::Callback callbackOf(rt::Args args, size_t i) {
  if (!reflection_args::given(args, i) || !args[i].isFunction()) return nullptr;
  rt::Ref<rt::Function> function = args[i].asFunction();
  return [function](BkPoint& point) { function->call({pointValue(point)}); };
}

// A callback read by name: a function taking the point it is to run for.
// Called with no point, it runs for the callback point it was read from.
template <BkCallbackPoint::Callback BkCallbackPoint::*Field>
rt::Dynamic readCallback(rt::Object& o) {
  auto& owner = static_cast<BkCallbackPoint&>(o);
  const BkCallbackPoint::Callback& callback = owner.*Field;
  if (!callback) return rt::Dynamic();
  return rt::Dynamic(rt::Function::closure([callback, self = rt::refOf(&owner)](rt::Args a) {
    rt::Ref<BkPoint> point = reflection_args::object<BkPoint>(a, 0);
    callback(point ? *point : static_cast<BkPoint&>(*self));
    return rt::Dynamic();
  }));
}
template <BkCallbackPoint::Callback BkCallbackPoint::*Field>
void writeCallback(rt::Object& o, const rt::Dynamic& v) {
  const rt::Dynamic args[] = {v};
  static_cast<BkCallbackPoint&>(o).*Field = callbackOf(rt::Args(args, 1), 0);
}

}  // namespace

void BkCallbackPoint::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkCallbackPoint>()) return;
  BkPoint::registerClass();
  rt::ClassBuilder<BkCallbackPoint, BkPoint>("brindlekit.math.BkCallbackPoint")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<BkCallbackPoint>(callbackOf(a, 0), callbackOf(a, 1), callbackOf(a, 2));
      })
      .accessor("_setXCallback", &readCallback<&BkCallbackPoint::_setXCallback>,
                &writeCallback<&BkCallbackPoint::_setXCallback>)
      .accessor("_setYCallback", &readCallback<&BkCallbackPoint::_setYCallback>,
                &writeCallback<&BkCallbackPoint::_setYCallback>)
      .accessor("_setXYCallback", &readCallback<&BkCallbackPoint::_setXYCallback>,
                &writeCallback<&BkCallbackPoint::_setXYCallback>);
}

}  // namespace brindlekit
