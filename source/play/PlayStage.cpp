#include "source/play/PlayStage.h"

#include "brindlekit/BkSprite.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkPoint.h"
#include "source/play/PlayState.h"
#include "source/shell/Paths.h"

namespace beatwick {

namespace {

struct Prop {
  const char* key;
  double x, y;
  double widthFactor;  // 0: none
  double scroll;
};

rt::Ref<brindlekit::BkSprite> addProp(PlayState& play, const Prop& prop, const Paths::Library& library) {
  auto sprite = rt::make<brindlekit::BkSprite>(prop.x, prop.y);
  sprite->loadGraphic(Paths::image(prop.key, library));
  sprite->set_antialiasing(true);
  if (prop.widthFactor > 0) {
    sprite->setGraphicSize(static_cast<int32_t>(sprite->width * prop.widthFactor));
    sprite->updateHitbox();
  }
  sprite->scrollFactor->set(prop.scroll, prop.scroll);
  sprite->set_active(false);
  play.add(sprite);
  return sprite;
}

}  // namespace

void PlayStage::build(PlayState& play, const std::optional<std::string>& stage) {
  if (stage && *stage == "brelling") {
    buildBrelling(play);
  } else {
    buildDefault(play);
  }
}

void PlayStage::buildBrelling(PlayState& play) {
  play.defaultCamZoom = 0.78;
  PlayState::curStage = "brelling";
  const Paths::Library library = std::string("pello");
  addProp(play, {"stage/sky", -600, -200, 0, 0.9}, library);
  addProp(play, {"stage/back", -600, -200, 0, 0.9}, library);

  auto varno = rt::make<brindlekit::BkSprite>(862, 194);
  varno->set_frames(Paths::getSparrowAtlas("stage/varno", library));
  varno->animation->addByPrefix("peak", "varno", 24, true, false);
  varno->animation->play("peak", true);
  varno->set_antialiasing(true);
  varno->scrollFactor->set(1, 1);
  play.varno = varno;
  play.add(varno);

  addProp(play, {"stage/middle", -650, -50, 1.1, 0.9}, library);
  addProp(play, {"stage/front_bushes", -400, 800, 1.2, 1.3}, library);
}

void PlayStage::buildDefault(PlayState& play) {
  play.defaultCamZoom = 0.9;
  PlayState::curStage = "stage";
  addProp(play, {"stageback", -600, -200, 0, 0.9}, std::nullopt);
  addProp(play, {"stagefront", -650, 600, 1.1, 0.9}, std::nullopt);
  addProp(play, {"stagecurtains", -500, -300, 0.9, 1.3}, std::nullopt);
}

}  // namespace beatwick
