// The opening of the pixel week's story songs: a black cover fading out in
// steps, then the dialogue box; "skivven" first shows a red screen and the
// crazed opponent with its sound and a flash of white.
#include "brindlekit/BkAxes.h"
#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkTimer.h"
#include "source/play/PlayState.h"
#include "source/shell/Paths.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;
using brindlekit::BkTimer;

namespace {

constexpr double kStep = 0.3;
constexpr double kAlphaStep = 0.15;

}  // namespace

// Twice the screen's size and centred on it, so that it still covers the
// whole view of a camera zoomed out to one half (the stages rest at 0.78 and
// 0.9); pinned to the screen, it does not move with the camera's scroll.
// One texel of the colour stretched over that box draws the same pixels as a
// picture of its full size, which would be uploaded whole (15 MB) in the very
// frame that sets the play up.
rt::Ref<BkSprite> PlayState::screenCover(uint32_t color) {
  auto cover = rt::make<BkSprite>(-BkG::width / 2, -BkG::height / 2);
  cover->makeGraphic(1, 1, color);
  cover->setGraphicSize(BkG::width * 2, BkG::height * 2);
  cover->updateHitbox();
  cover->scrollFactor->set(0, 0);
  return cover;
}

void PlayState::lorrowIntro(const rt::Ref<brindlekit::BkBasic>& box) {
  auto black = screenCover(0xFF000000u);
  auto red = screenCover(0xFFFF1B31u);
  const std::string folder = songFolderName(SONG->song);
  const bool skivven = folder == "skivven";

  auto crazed = rt::make<BkSprite>(0, 0);
  if (skivven) {
    crazed->set_frames(Paths::getSparrowAtlas("kazzle/ostrelCrazy"));
    crazed->animation->addByPrefix("idle", "Ostrel Pre Explosion", 24, false);
    crazed->setGraphicSize(static_cast<int32_t>(crazed->width * 6));
    crazed->scrollFactor->set(0, 0);
    crazed->updateHitbox();
    crazed->screenCenter();
  }

  add(black);
  if (folder == "pimsey" || skivven) remove(black);
  if (skivven) add(red);

  auto fadeIn = [this, crazed, red, box](BkTimer* timer) {
    crazed->set_alpha(crazed->alpha + kAlphaStep);
    if (crazed->alpha < 1) {
      timer->reset();
      return;
    }
    crazed->animation->play("idle");
    BkG::sound->play(Paths::sound("Ostrel_Dies"), 1, false, nullptr, true, [this, crazed, red, box] {
      remove(crazed);
      remove(red);
      BkG::camera->fade(0xFFFFFFFFu, 0.01, true, [this, box] { add(box); }, true);
    });
    auto flash = rt::make<BkTimer>();
    flash->start(3.2, [](BkTimer*) { BkG::camera->fade(0xFFFFFFFFu, 1.6, false); });
  };

  auto timer = rt::make<BkTimer>();
  timer->start(kStep, [this, black, crazed, box, skivven, fadeIn](BkTimer* self) {
    black->set_alpha(black->alpha - kAlphaStep);
    if (black->alpha > 0) {
      self->reset(kStep);
      return;
    }
    if (box) {
      inCutscene = true;
      if (skivven) {
        add(crazed);
        crazed->set_alpha(0);
        auto appear = rt::make<BkTimer>();
        appear->start(kStep, fadeIn);
      } else {
        add(box);
      }
    } else {
      startCountdown();
    }
    remove(black);
  });
}

}  // namespace beatwick
