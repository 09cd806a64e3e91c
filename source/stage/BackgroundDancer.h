#pragma once
// One dancer behind the city stage: bobs from side to side, one half of its
// dance per beat.
#include "brindlekit/BkSprite.h"

namespace beatwick {

class BackgroundDancer : public brindlekit::BkSprite {
 public:
  BackgroundDancer(double x, double y);

  static void registerClass();
  void construct() override;
  void dance();

  // Which half came last: true after "danceRight".
  bool danceDir = false;
};

}  // namespace beatwick
