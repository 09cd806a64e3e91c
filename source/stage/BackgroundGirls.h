#pragma once
// The crowd of girls behind the pixel-art stage: one sprite that bobs from
// side to side, one half of its dance per beat, and can turn to a frightened
// version of the same dance for good.
#include "brindlekit/BkSprite.h"

namespace beatwick {

class BackgroundGirls : public brindlekit::BkSprite {
 public:
  BackgroundGirls(double x, double y);

  static void registerClass();
  void construct() override;
  void dance();
  void getScared();

  // Which half came last: true after "danceRight".
  bool danceDir = false;

 private:
  void addDance(const char* prefix);
};

}  // namespace beatwick
