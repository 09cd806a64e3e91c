#pragma once
// A point that reports its changes: the x callback after every write of x, the
// y callback after every write of y, and the xy callback after every set(),
// once both are written. Built from a single callback (as groups build their
// offset, origin, scale and scroll factor), that callback serves all three, so
// one set() calls it three times. A callback point is never pooled.
#include <functional>

#include "brindlekit/math/BkPoint.h"

namespace brindlekit {

class BkCallbackPoint : public BkPoint {
 public:
  using Callback = std::function<void(BkPoint&)>;

  explicit BkCallbackPoint(Callback setXCallback, Callback setYCallback = nullptr,
                           Callback setXYCallback = nullptr);

  void put() override {}
  BkPoint& set(double x = 0, double y = 0) override;
  void destroy() override;
  double set_x(double value) override;
  double set_y(double value) override;

  // Registers "brindlekit.math.BkCallbackPoint"; BkPoint's registration first.
  static void registerClass();

  Callback _setXCallback;
  Callback _setYCallback;
  Callback _setXYCallback;
};

}  // namespace brindlekit
