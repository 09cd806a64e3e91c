/*
 * A sprite that swings between two halves of one animation, a step for each call of dance().
 * construct() loads the atlas and sets up both halves; after that `danceDir` is the only state,
 * telling which half was started last. registerClass() offers the same class to scripts by name.
 */
#include "source/stage/BackgroundDancer.h"

#include "brindlekit/animation/BkAnimationController.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "source/shell/Paths.h"

namespace beatwick {

BackgroundDancer::BackgroundDancer(double x, double y) : BkSprite(x, y) {}

void BackgroundDancer::construct() {
  BkSprite::construct();
  try {
    set_frames(Paths::getSparrowAtlas("mobrey/mobreyDancer", std::string("week4")));
  } catch (const rt::Error& error) {
    // Without its atlas the figure has no animations and ignores the beats.
    RT_TRACE(error.message());
  }
  const char* prefix = "bg dancer sketch PINK";
  // The 30 frames are split evenly: 0 to 14 for the left half, 15 to 29 for the right.
  animation->addByIndices("danceLeft", prefix, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, "", 24, false);
  animation->addByIndices("danceRight", prefix, {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, "", 24,
                          false);
  // Matches danceDir's initial false, so the first dance() goes to the right.
  animation->play("danceLeft");
  antialiasing = true;
}

void BackgroundDancer::dance() {
  danceDir = !danceDir;
  animation->play(danceDir ? "danceRight" : "danceLeft", true);
}

void BackgroundDancer::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BackgroundDancer>() != nullptr) return;
  BkSprite::registerClass();
  rt::ClassBuilder<BackgroundDancer, BkSprite>("BackgroundDancer")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // A missing or non-number argument counts as 0: ("a", 50) places the dancer at 0, 50.
        auto number = [&](size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0.0; };
        return rt::make<BackgroundDancer>(number(0), number(1));
      })
      .field<&BackgroundDancer::danceDir>("danceDir")
      .method("dance", [](BackgroundDancer& s, rt::Args) {
        s.dance();
        return rt::Dynamic();
      });
}

}  // namespace beatwick
