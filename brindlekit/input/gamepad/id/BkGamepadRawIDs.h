#pragma once
// Builds the sticks of every model's raw-id class; called once at start-up,
// before any mapping reads them.
namespace brindlekit {

class BkGamepadRawIDs {
 public:
  static void initStatics();
};

}  // namespace brindlekit
