/*
 * A background group that sways left and right on calls of dance() and can switch to a second,
 * frightened set of frames. Both sets are registered under the same two animation names, so
 * dance() works the same before and after getScared(). `danceDir` carries the side across the
 * switch.
 */
#include "source/stage/BackgroundGirls.h"

#include "brindlekit/animation/BkAnimationController.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "source/shell/Paths.h"

namespace beatwick {

BackgroundGirls::BackgroundGirls(double x, double y) : BkSprite(x, y) {}

void BackgroundGirls::construct() {
  BkSprite::construct();
  try {
    set_frames(Paths::getSparrowAtlas("kazzle/bgFreaks", std::string("week6")));
  } catch (const rt::Error& error) {
    // Without its atlas the figure has no animations and ignores the beats.
    RT_TRACE(error.message());
  }
  addDance("BG girls group");
  animation->play("danceLeft");
  // Pixel art: left at the engine's unsmoothed default.
}

// Frame 14 belongs to neither half.
void BackgroundGirls::addDance(const char* prefix) {
  // The left half has 14 frames and the right 15. Calling this again with another prefix gives the
  // same names new frames, which is what getScared() relies on.
  animation->addByIndices("danceLeft", prefix, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "", 24, false);
  animation->addByIndices("danceRight", prefix, {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, "", 24,
                          false);
}

void BackgroundGirls::dance() {
  // Flipped before playing, so `danceDir` describes the half now shown: from false, the call sets
  // true and plays "danceRight".
  danceDir = !danceDir;
  animation->play(danceDir ? "danceRight" : "danceLeft", true);
}

void BackgroundGirls::getScared() {
  addDance("BG fangirls dissuaded");
  // Starts the new frames at once instead of at the next beat. It counts as a step: after a left
  // half, the frightened set begins with the right one.
  dance();
}

void BackgroundGirls::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BackgroundGirls>() != nullptr) return;
  // The parent comes first, since the builder below names BkSprite as the base class.
  BkSprite::registerClass();
  rt::ClassBuilder<BackgroundGirls, BkSprite>("BackgroundGirls")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        auto number = [&](size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0.0; };
        return rt::make<BackgroundGirls>(number(0), number(1));
      })
      .field<&BackgroundGirls::danceDir>("danceDir")
      .method("getScared",
              [](BackgroundGirls& s, rt::Args) {
                s.getScared();
                return rt::Dynamic();
              })
      .method("dance", [](BackgroundGirls& s, rt::Args) {
        s.dance();
        return rt::Dynamic();
      });
}

}  // namespace beatwick
