#include "brindlekit/math/BkCallbackPoint.h"

#include <utility>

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
