#pragma once
// The input manager a Steam controller source would poll with; without one
// every operation does nothing and nothing registers it.
#include "brindlekit/system/frontEnds/IBkInputManager.h"

namespace brindlekit {

class BkSteamUpdater : public IBkInputManager {
 public:
  double controllerTime = 0;
  double originTime = 0;

  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
};

}  // namespace brindlekit
