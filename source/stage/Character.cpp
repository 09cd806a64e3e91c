/*
 * Turns a roster row into a singing sprite and then keeps it moving to the music. construct()
 * looks the row up and applyRow() takes it through atlas, animations, offsets and closing steps,
 * in that order, since later stages use what earlier ones set up. Afterwards playAnim() pairs a
 * requested animation with its entry in animOffsets, and both dance() and update() go through it.
 * Two pieces of state link the calls: `danced` remembers the half of a two-step, and holdTimer
 * measures how long sing poses have lasted.
 */
#include "source/stage/Character.h"

#include <cmath>
#include <utility>

#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/math/BkPoint.h"
#include "host/AssetType.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/StringMap.h"
#include "runtime/Trace.h"
#include "source/play/PlayState.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"
#include "source/stage/CharacterRoster.h"

namespace beatwick {

using brindlekit::BkAnimation;

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

Character::Character(double x, double y, std::optional<std::string> character, std::optional<bool> player)
    : BkSprite(x, y),
      isPlayer(player.value_or(false)),
      curCharacter(character ? std::move(*character) : std::string(kDefaultId)) {}

void Character::construct() {
  BkSprite::construct();
  // Smoothing goes on before the row is applied, because a SharpPixels step in the row switches it
  // off again.
  antialiasing = true;
  if (const CharacterRow* row = CharacterRoster::find(curCharacter)) applyRow(*row);
  // The first dance also settles `danced`: for "fenwit" it goes from false to true, so
  // "danceRight", the pose its row has just asked for, is asked for again and the next dance()
  // brings "danceLeft".
  dance();
  if (isPlayer) faceThePlayersSide();
}

// ------------------------------------------------------------------ building

void Character::applyRow(const CharacterRow& row) {
  if (!loadAtlas(row)) return;
  addAnimations(row);
  // This goes to the controller directly: animOffsets is still empty for a fresh character, so
  // playAnim() would have no offset to apply yet.
  if (row.startBeforeOffsets) animation->play(*row.startBeforeOffsets);
  for (const auto& anim : row.animations) {
    if (anim.offset) addOffset(anim.name, (*anim.offset)[0], (*anim.offset)[1]);
  }
  runClosingSteps(row);
}

std::optional<std::string> Character::atlasImageOf(const std::string& id) {
  const CharacterRow* row = CharacterRoster::find(id);
  if (!row) return std::nullopt;
  return Paths::image(row->atlasKey, row->library);
}

bool Character::loadAtlas(const CharacterRow& row) {
  rt::Ref<brindlekit::BkAtlasFrames> atlas;
  try {
    atlas = row.packerText ? Paths::getPackerAtlas(row.atlasKey, row.library)
                           : Paths::getSparrowAtlas(row.atlasKey, row.library);
  } catch (const rt::Error& error) {
    // A broken atlas leaves the character frameless, as an unknown id does.
    RT_TRACE("Character \"" + curCharacter + "\" has no frames: " + error.message());
    return false;
  }
  if (!atlas) return false;
  set_frames(atlas);
  if (row.id == "zov") RT_TRACE("zov frames: " + std::to_string(atlas->frames.size()));
  return true;
}

void Character::addAnimations(const CharacterRow& row) {
  for (const auto& anim : row.animations) {
    const std::string& framePrefix = (!isPlayer && anim.opponentPrefix) ? *anim.opponentPrefix : anim.prefix;
    if (anim.byIndices) {
      animation->addByIndices(anim.name, framePrefix, anim.indices, "", anim.frameRate, anim.looped);
    } else {
      animation->addByPrefix(anim.name, framePrefix, anim.frameRate, anim.looped);
    }
  }
}

// Steps run in the order the row lists them, and some depend on it: "zov-pixel" scales first and
// shrinks later, so the 100 comes off the enlarged size.
void Character::runClosingSteps(const CharacterRow& row) {
  for (const CharacterClosingStep& closing : row.closing) {
    switch (closing.step) {
      case CharacterStep::Play:
        playAnim(closing.animation);
        break;
      case CharacterStep::Mirror:
        set_flipX(true);
        break;
      case CharacterStep::PixelScale:
        pixelScale(CharacterRoster::kPixelScale);
        break;
      case CharacterStep::PlayZoomScale:
        pixelScale(PlayState::daPixelZoom);
        break;
      case CharacterStep::SharpPixels:
        antialiasing = false;
        break;
      case CharacterStep::HitboxShrink:
        set_width(get_width() - 100);
        set_height(get_height() - 100);
        break;
    }
  }
}

void Character::pixelScale(double factor) {
  // The factor applies to the current width and the fraction is dropped: 33.3 x 6 = 199.8 gives
  // 199.
  setGraphicSize(static_cast<int32_t>(std::trunc(get_width() * factor)));
  updateHitbox();
}

// On the player's side the character faces the other way; a character drawn
// for the opponent's side also swaps its left and right poses so that a left
// note still shows the pose towards the left of the screen.
void Character::faceThePlayersSide() {
  // A toggle, not a fixed value, because the row may have mirrored the sprite already: "zov"
  // arrives here as true and leaves as false.
  set_flipX(!flipX);
  if (startsWith(curCharacter, "zov")) return;
  exchangeFrames("singRIGHT", "singLEFT");
  exchangeFrames("singRIGHTmiss", "singLEFTmiss");
}

void Character::exchangeFrames(std::string_view first, std::string_view second) {
  rt::Ref<BkAnimation> a = animation->getByName(first);
  rt::Ref<BkAnimation> b = animation->getByName(second);
  if (!a || !b) return;
  // Only the frame lists change places. Name, frame rate, looping and draw offset stay, so
  // "singLEFT" shows the other pose's frames at its own offset.
  std::swap(a->frames, b->frames);
}

// ------------------------------------------------------------------ playing

void Character::playAnim(std::string_view animName, bool force, bool reversed, int32_t frame) {
  // The offset below follows the requested name, whatever the controller makes of the request.
  animation->play(animName, force, reversed, frame);
  auto found = animOffsets.find(animName);
  if (found != animOffsets.end()) {
    offset->set(found->second[0], found->second[1]);
  } else {
    offset->set(0, 0);
  }
  if (curCharacter == "duv") {
    // The companion's sing pose decides which half of the dance comes next.
    if (animName == "singLEFT") {
      // dance() flips the flag before reading it, so true here makes "danceLeft" the next half,
      // and false below makes it "danceRight".
      danced = true;
    } else if (animName == "singRIGHT") {
      danced = false;
    } else if (animName == "singUP" || animName == "singDOWN") {
      // After "danceRight" (true) an up or down note gives false, so the next dance() plays
      // "danceRight" again.
      danced = !danced;
    }
  }
}

// The hair check looks at the name alone, so a finished hair animation still blocks the dance
// until another pose is played.
void Character::dance() {
  if (debugMode) return;
  if (!dancesTwoStep()) {
    playAnim("idle");
    return;
  }
  // A beat never cuts the companion's hair animations short.
  if (hasHairRule() && currentAnimStartsWith("hair")) return;
  danced = !danced;
  playAnim(danced ? "danceRight" : "danceLeft");
}

void Character::addOffset(std::string_view name, double x, double y) {
  animOffsets.insert_or_assign(std::string(name), std::array<double, 2>{x, y});
}

bool Character::dancesTwoStep() const { return hasHairRule() || curCharacter == "fenwit"; }

bool Character::hasHairRule() const {
  return curCharacter == "duv" || curCharacter == "duv-car" || curCharacter == "duv-christmas" ||
         curCharacter == "duv-pixel";
}

double Character::singHoldSteps() const { return curCharacter == "tolp" ? 6.1 : 4; }

void Character::update(double elapsed) {
  // The player's own characters keep their timer themselves.
  if (!startsWith(curCharacter, "zov")) {
    if (currentAnimStartsWith("sing")) holdTimer += elapsed;
    // stepCrochet is in milliseconds and elapsed in seconds, hence the 0.001. At 150 ms a step the
    // pose lasts 4 x 150 x 0.001 = 0.6 s, or 0.915 s for "tolp". playAnim() does not reset
    // holdTimer, so back-to-back sing poses share one count unless the caller zeroes it.
    if (holdTimer >= singHoldSteps() * Conductor::stepCrochet * 0.001) {
      RT_TRACE("dance");
      dance();
      holdTimer = 0;
    }
  }
  if (curCharacter == "duv") {
    // dance() would refuse here because the name starts with "hair", so the landing is ended
    // through playAnim() directly and `danced` keeps its value.
    const std::string* name = currentAnimName();
    if (name && *name == "hairFall" && currentAnimFinished()) playAnim("danceRight");
  }
  BkSprite::update(elapsed);
}

// ------------------------------------------------------------------ queries

const std::string* Character::currentAnimName() const {
  if (!animation) return nullptr;
  const rt::Ref<BkAnimation>& current = animation->get_curAnim();
  return current && current->name ? &*current->name : nullptr;
}

bool Character::currentAnimStartsWith(std::string_view prefix) const {
  const std::string* name = currentAnimName();
  return name && startsWith(*name, prefix);
}

bool Character::currentAnimEndsWith(std::string_view suffix) const {
  const std::string* name = currentAnimName();
  // The size test has to come first: the subtraction is unsigned and would wrap for a name shorter
  // than the suffix. For "singLEFTmiss" and "miss" the comparison starts at 12 - 4 = 8.
  return name && name->size() >= suffix.size() && std::string_view(*name).substr(name->size() - suffix.size()) == suffix;
}

bool Character::currentAnimFinished() const {
  if (!animation) return false;
  const rt::Ref<BkAnimation>& current = animation->get_curAnim();
  return current && current->finished;
}

// ------------------------------------------------------------------ by name

namespace {

// A missing argument or one of the wrong type does not raise an error in these readers: it counts
// as 0, false or nothing.
double numberArg(rt::Args a, size_t i) { return i < a.size() && a[i].isNumber() ? a[i].toFloat() : 0; }
bool flagArg(rt::Args a, size_t i) { return i < a.size() && a[i].isBool() && a[i].asBool(); }
std::optional<std::string> textArg(rt::Args a, size_t i) {
  return i < a.size() && a[i].isString() ? std::optional<std::string>(a[i].asString()) : std::nullopt;
}

rt::Dynamic offsetsOf(rt::Object& o) {
  auto map = rt::make<rt::StringMap>();
  for (const auto& [name, xy] : static_cast<Character&>(o).animOffsets) {
    map->set(name, rt::Dynamic(rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{xy[0], xy[1]})));
  }
  return rt::Dynamic(map);
}

// Anything but a map gives an empty table; entries that are not pairs of numbers read as 0.
void setOffsetsOf(rt::Object& o, const rt::Dynamic& value) {
  // The new table replaces the old one whole, so names absent from the map lose their offsets.
  Character::Offsets offsets;
  if (value.isMap()) {
    for (const auto& [name, entry] : value.asMap()->entries) {
      std::array<double, 2> xy{0, 0};
      if (entry.isArray()) {
        for (size_t i = 0; i < 2; ++i) {
          const rt::Dynamic item = entry.asArray()->get(i);
          if (item.isNumber()) xy[i] = item.toFloat();
        }
      }
      offsets.emplace(name, xy);
    }
  }
  static_cast<Character&>(o).animOffsets = std::move(offsets);
}

}  // namespace

void Character::registerClass() {
  if (rt::ClassRegistry::instance().classOf<Character>() != nullptr) return;
  BkSprite::registerClass();
  using C = Character;
  rt::ClassBuilder<C, BkSprite>("Character")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        std::optional<bool> player;
        if (a.size() > 3 && a[3].isBool()) player = a[3].asBool();
        return rt::make<C>(numberArg(a, 0), numberArg(a, 1), textArg(a, 2), player);
      })
      .accessor("animOffsets", &offsetsOf, &setOffsetsOf)
      .field<&C::debugMode>("debugMode")
      .field<&C::isPlayer>("isPlayer")
      .field<&C::curCharacter>("curCharacter")
      .field<&C::holdTimer>("holdTimer")
      .field<&C::danced>("danced")
      .method("playAnim",
              [](C& c, rt::Args a) {
                c.playAnim(textArg(a, 0).value_or(""), flagArg(a, 1), flagArg(a, 2),
                           static_cast<int32_t>(numberArg(a, 3)));
                return rt::Dynamic();
              })
      .method("dance",
              [](C& c, rt::Args) {
                c.dance();
                return rt::Dynamic();
              })
      .method("addOffset", [](C& c, rt::Args a) {
        c.addOffset(textArg(a, 0).value_or(""), numberArg(a, 1), numberArg(a, 2));
        return rt::Dynamic();
      });
}

}  // namespace beatwick
