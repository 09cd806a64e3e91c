/*
 * Shows a character by its id, using two tables: construct() registers the animations of one, and
 * setCharacter() takes offset, scale and facing from the other. A character that setCharacter() is
 * to show needs a row in both, under the same id.
 */
#include "source/menus/MenuCharacter.h"

#include "brindlekit/animation/BkAnimationController.h"
#include "runtime/Trace.h"
#include "source/shell/Paths.h"

namespace beatwick {

namespace {

struct MenuAnimation {
  const char* name;
  const char* prefix;
  bool looped;
};

constexpr MenuAnimation kAnimations[] = {
    {"zov", "ZOV idle dance white", true},
    {"zovConfirm", "ZOV HEY!!", false},
    {"duv", "DUV Dancing Beat WHITE", true},
    {"tolp", "Tolp idle dance BLACK LINE", true},
    {"fenwit", "fenwit dance idle BLACK LINES", true},
    {"dremm", "Dremm Idle Dance", true},
    {"tibba", "Tibba Idle BLACK LINES", true},
    {"hoskels-christmas", "Hoskel Christmas Idle", true},
    {"ostrel", "OSTREL idle Black Lines", true},
    {"pello", "Pello BLACK LINES", true},
};

}  // namespace

// Built on the first call and shared from then on. Values left out mean scale 1.0 and not flipped.
// "zovConfirm" has an animation but no row here, so passing it to setCharacter() hides the sprite.
const std::map<std::string, CharacterSetting>& MenuCharacter::settings() {
  static const std::map<std::string, CharacterSetting> table = {
      {"zov", {0, -20, 1.0, true}},
      {"duv", {50, 80, 1.5, true}},
      {"tolp", {-15, 130}},
      {"pello", {-15, 130}},
      {"fenwit", {20, 30}},
      {"dremm", {0, 0, 1.0, true}},
      {"tibba", {-30, 140, 0.85}},
      {"hoskels-christmas", {100, 130, 1.8}},
      {"ostrel", {-40, -45, 1.4}},
  };
  return table;
}

// Only stores the arguments; construct() loads the frames and applies the scale.
MenuCharacter::MenuCharacter(int32_t x, int32_t y, double scale, bool flipped)
    : BkSprite(x, y), scale_(scale), flippedArgument_(flipped) {}

void MenuCharacter::construct() {
  BkSprite::construct();
  flipped = flippedArgument_;
  set_antialiasing(true);
  if (auto frames = Paths::getSparrowAtlas(ATLAS)) set_frames(frames);
  for (const MenuAnimation& a : kAnimations) animation->addByPrefix(a.name, a.prefix, 24, a.looped);
  setGraphicSize(static_cast<int32_t>(width * scale_));
  updateHitbox();
}

void MenuCharacter::setCharacter(const std::string& character) {
  if (character.empty()) {
    set_visible(false);
    return;
  }
  const auto row = settings().find(character);
  if (row == settings().end()) {
    RT_TRACE("No story-menu character \"" + character + "\"");
    set_visible(false);
    return;
  }
  // Needed because an earlier empty or unknown id may have hidden the sprite.
  set_visible(true);
  animation->play(std::string_view(character));
  const CharacterSetting& setting = row->second;
  offset->set(setting.x, setting.y);
  setGraphicSize(static_cast<int32_t>(width * setting.scale));
  // Mirrors only when the art's facing differs from the slot's: "zov" is flipped in the table, so
  // a flipped slot shows it unmirrored and an unflipped one mirrors it.
  set_flipX(setting.flipped != flipped);
}

}  // namespace beatwick
