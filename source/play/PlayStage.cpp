/*
 * Fills a play with its scenery from constant prop tables, one table row becoming one sprite. Rows
 * are added in table order, which is also the drawing order from back to front. The builder and
 * the image list walk the same tables, so a row added to one of them is both drawn and listed.
 * Only the id "brelling" picks its own set; a missing or unknown id gets the default one.
 */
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
    // The factor applies to the width the picture gave the sprite, so the picture is loaded first.
    // A width of 1001 with factor 1.2 gives 1201.2, cut to 1201.
    sprite->setGraphicSize(static_cast<int32_t>(sprite->width * prop.widthFactor));
    sprite->updateHitbox();
  }
  sprite->scrollFactor->set(prop.scroll, prop.scroll);
  // Table props have no animation to advance; the dancer in buildBrelling is animated and is left
  // active.
  sprite->set_active(false);
  play.add(sprite);
  return sprite;
}

constexpr const char* kBrellingLibrary = "pello";
constexpr Prop kBrellingBack[] = {{"stage/sky", -600, -200, 0, 0.9}, {"stage/back", -600, -200, 0, 0.9}};
constexpr const char* kBrellingDancer = "stage/varno";
constexpr Prop kBrellingFront[] = {{"stage/middle", -650, -50, 1.1, 0.9}, {"stage/front_bushes", -400, 800, 1.2, 1.3}};
constexpr Prop kDefaultProps[] = {
    {"stageback", -600, -200, 0, 0.9}, {"stagefront", -650, 600, 1.1, 0.9}, {"stagecurtains", -500, -300, 0.9, 1.3}};

bool isBrelling(const std::optional<std::string>& stage) { return stage && *stage == "brelling"; }

}  // namespace

void PlayStage::build(PlayState& play, const std::optional<std::string>& stage) {
  if (isBrelling(stage)) {
    buildBrelling(play);
  } else {
    buildDefault(play);
  }
}

std::vector<std::string> PlayStage::imagesOf(const std::optional<std::string>& stage) {
  std::vector<std::string> ids;
  if (!isBrelling(stage)) {
    for (const Prop& prop : kDefaultProps) ids.push_back(Paths::image(prop.key));
    return ids;
  }
  const Paths::Library library = std::string(kBrellingLibrary);
  for (const Prop& prop : kBrellingBack) ids.push_back(Paths::image(prop.key, library));
  // The dancer is no table row, so it is listed by hand, in the place where buildBrelling adds it.
  ids.push_back(Paths::image(kBrellingDancer, library));
  for (const Prop& prop : kBrellingFront) ids.push_back(Paths::image(prop.key, library));
  return ids;
}

void PlayStage::buildBrelling(PlayState& play) {
  // PlayState's createCamera reads this zoom later in the set-up, so it has to be set while the
  // stage is built.
  play.defaultCamZoom = 0.78;
  PlayState::curStage = "brelling";
  const Paths::Library library = std::string(kBrellingLibrary);
  for (const Prop& prop : kBrellingBack) addProp(play, prop, library);

  auto varno = rt::make<brindlekit::BkSprite>(862, 194);
  varno->set_frames(Paths::getSparrowAtlas(kBrellingDancer, library));
  varno->animation->addByPrefix("peak", "varno", 24, true, false);
  varno->animation->play("peak", true);
  varno->set_antialiasing(true);
  varno->scrollFactor->set(1, 1);
  play.varno = varno;
  play.add(varno);

  for (const Prop& prop : kBrellingFront) addProp(play, prop, library);
}

void PlayStage::buildDefault(PlayState& play) {
  play.defaultCamZoom = 0.9;
  PlayState::curStage = "stage";
  for (const Prop& prop : kDefaultProps) addProp(play, prop, std::nullopt);
}

}  // namespace beatwick
