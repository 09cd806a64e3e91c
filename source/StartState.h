#pragma once
// The first screen while the game has no title screen: the engine's logo,
// centred.
#include "brindlekit/BkState.h"

namespace beatwick {

class StartState : public brindlekit::BkState {
 public:
  void create() override;
};

}  // namespace beatwick
