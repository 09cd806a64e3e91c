/*
 * Assembles the character table in memory on first use and answers lookups by id from it. Small
 * helpers make single animations and closing steps, list functions hold pose sets that several
 * characters share, and buildRows() joins them into rows. Character later reads a row from front
 * to back, so the order of the closing steps is part of the data. Pose names are a contract too:
 * the dance code asks for "idle", or for "danceLeft" and "danceRight", by exactly these words.
 */
#include "source/stage/CharacterRoster.h"

#include <utility>

namespace beatwick {

namespace {

using Offset = std::optional<std::array<double, 2>>;
// Leaves the animation out of the character's offset table, whereas {{0, 0}} enters it there with
// zeros. Both draw at (0, 0), but only the second is listed when the offsets are read by name.
constexpr std::nullopt_t kNoOffset = std::nullopt;

CharacterAnimation prefix(std::string name, std::string framePrefix, Offset offset, bool looped = false) {
  CharacterAnimation a;
  a.name = std::move(name);
  a.prefix = std::move(framePrefix);
  a.looped = looped;
  a.offset = offset;
  return a;
}

// The picked numbers need not be consecutive or ascending. The frame rate comes last because
// "fenwit" alone departs from 24.
CharacterAnimation indices(std::string name, std::string framePrefix, std::vector<int32_t> picked, Offset offset,
                           bool looped = false, int32_t frameRate = 24) {
  CharacterAnimation a = prefix(std::move(name), std::move(framePrefix), offset, looped);
  a.byIndices = true;
  a.indices = std::move(picked);
  a.frameRate = frameRate;
  return a;
}

// An animation whose frames come from another prefix on the opponent's side.
CharacterAnimation sided(std::string name, std::string playerPrefix, std::string opponentPrefix, Offset offset,
                         bool looped = false) {
  CharacterAnimation a = prefix(std::move(name), std::move(playerPrefix), offset, looped);
  a.opponentPrefix = std::move(opponentPrefix);
  return a;
}

// Both ends are included, so range(15, 29) has 15 entries; a last below first gives an empty list.
std::vector<int32_t> range(int32_t first, int32_t last) {
  std::vector<int32_t> out;
  for (int32_t i = first; i <= last; ++i) out.push_back(i);
  return out;
}

// The left half of a two-step dance: frame 30, then 0 to 14.
std::vector<int32_t> leftHalf() {
  // These 16 entries and the 15 of range(15, 29), used for the right half, cover frames 0 to 30
  // once each.
  std::vector<int32_t> out = {30};
  for (int32_t i : range(0, 14)) out.push_back(i);
  return out;
}

CharacterClosingStep play(std::string animation) { return {CharacterStep::Play, std::move(animation)}; }
// The animation name stays empty, as runClosingSteps() reads it for Play alone.
CharacterClosingStep step(CharacterStep s) { return {s, {}}; }

// The order matters because callers keep only the first `count` entries: 9 ends with
// "singDOWNmiss", 10 adds "hey", and 14 takes the death poses and "scared" too. The 0 closing a
// prefix such as "ZOV NOTE UP0" separates it from "ZOV NOTE UP MISS", which also begins with "ZOV
// NOTE UP".
std::vector<CharacterAnimation> zovAnimations(size_t count) {
  std::vector<CharacterAnimation> all = {
      prefix("idle", "ZOV idle dance", {{-5, 0}}),
      prefix("singUP", "ZOV NOTE UP0", {{-29, 27}}),
      prefix("singLEFT", "ZOV NOTE LEFT0", {{12, -6}}),
      prefix("singRIGHT", "ZOV NOTE RIGHT0", {{-38, -7}}),
      prefix("singDOWN", "ZOV NOTE DOWN0", {{-10, -50}}),
      prefix("singUPmiss", "ZOV NOTE UP MISS", {{-29, 27}}),
      prefix("singLEFTmiss", "ZOV NOTE LEFT MISS", {{12, 24}}),
      prefix("singRIGHTmiss", "ZOV NOTE RIGHT MISS", {{-30, 21}}),
      prefix("singDOWNmiss", "ZOV NOTE DOWN MISS", {{-11, -19}}),
      prefix("hey", "ZOV HEY", {{7, 4}}),
      prefix("firstDeath", "ZOV dies", {{37, 11}}),
      prefix("deathLoop", "ZOV Dead Loop", {{37, 5}}, true),
      prefix("deathConfirm", "ZOV Dead confirm", {{37, 69}}),
      prefix("scared", "ZOV idle shaking", {{-4, 0}}, true),
  };
  // Keep the count at 14 or below: resize() would fill anything beyond that with nameless
  // animations.
  all.resize(count);
  return all;
}

// There is no "idle" here, since the ids using this list dance in two halves. "hairBlow" loops
// until another pose replaces it, while "hairFall" plays once, so that Character::update() can
// notice its end.
std::vector<CharacterAnimation> duvAnimations() {
  return {
      prefix("cheer", "DUV Cheer", {{0, 0}}),
      prefix("singLEFT", "DUV left note", {{0, -19}}),
      prefix("singRIGHT", "DUV Right Note", {{0, -20}}),
      prefix("singUP", "DUV Up Note", {{0, 4}}),
      prefix("singDOWN", "DUV Down Note", {{0, -20}}),
      indices("sad", "duv sad", range(0, 12), {{-2, -2}}),
      indices("danceLeft", "DUV Dancing Beat", leftHalf(), {{0, -9}}),
      indices("danceRight", "DUV Dancing Beat", range(15, 29), {{0, -9}}),
      indices("hairBlow", "DUV Dancing Beat Hair blowing", range(0, 3), {{45, -8}}, true),
      indices("hairFall", "DUV Dancing Beat Hair Landing", range(0, 11), {{0, -9}}),
      prefix("scared", "DUV FEAR", {{-2, -17}}, true),
  };
}

// The two-step of the companion's small versions: all from one prefix.
std::vector<CharacterAnimation> smallDuvAnimations(const std::string& framePrefix, int32_t singUpIndex) {
  // The sing pose is a single still picture out of the dance frames: number 0 for "duv-car",
  // number 2 for "duv-pixel".
  return {
      indices("singUP", framePrefix, {singUpIndex}, kNoOffset),
      indices("danceLeft", framePrefix, leftHalf(), {{0, 0}}),
      indices("danceRight", framePrefix, range(15, 29), {{0, 0}}),
  };
}

std::vector<CharacterAnimation> tibbaAnimations() {
  // Word order in the prefixes tells two poses apart: "Tibba Left Pose" serves "singLEFT" and
  // "Tibba Pose Left" serves "singRIGHT".
  return {
      prefix("idle", "Tibba Idle", {{0, 0}}),
      prefix("singUP", "Tibba Up Pose", {{14, 71}}),
      prefix("singDOWN", "TIBBA DOWN POSE", {{20, -160}}),
      prefix("singLEFT", "Tibba Left Pose", {{250, -23}}),
      prefix("singRIGHT", "Tibba Pose Left", {{10, -60}}),
  };
}

// The two characters sharing this list differ only in the draw offset of the down pose, so that is
// the one parameter.
std::vector<CharacterAnimation> grumletAnimations(std::array<double, 2> downOffset) {
  return {
      prefix("idle", "grumlet idle", {{0, 0}}),
      prefix("singUP", "grumlet up note", {{-20, 50}}),
      prefix("singDOWN", "grumlet down", downOffset),
      prefix("singLEFT", "Grumlet left note", {{-30, 0}}),
      prefix("singRIGHT", "Grumlet Right note", {{-51, 0}}),
  };
}

// `prefixStart` must end in a space, as it is joined directly: "OSTREL " + "UP NOTE" gives "OSTREL
// UP NOTE". The idle prefix comes in whole because it does not follow that pattern.
std::vector<CharacterAnimation> ostrelAnimations(const std::string& idle, const std::string& prefixStart) {
  return {
      prefix("idle", idle, {{0, 0}}),
      prefix("singUP", prefixStart + "UP NOTE", {{5, 37}}),
      prefix("singLEFT", prefixStart + "LEFT NOTE", {{40, 0}}),
      prefix("singRIGHT", prefixStart + "RIGHT NOTE", {{0, 0}}),
      prefix("singDOWN", prefixStart + "DOWN NOTE", {{14, 0}}),
  };
}

CharacterRow row(std::string id, std::string atlas, std::optional<std::string> library,
                 std::vector<CharacterAnimation> animations, std::vector<CharacterClosingStep> closing) {
  CharacterRow r;
  r.id = std::move(id);
  // "ZOVREL" becomes "characters/ZOVREL". The packer flag and the early start keep their defaults
  // here; rows that need them set them afterwards.
  r.atlasKey = "characters/" + atlas;
  r.library = std::move(library);
  r.animations = std::move(animations);
  r.closing = std::move(closing);
  return r;
}

std::vector<CharacterRow> buildRows() {
  const auto none = std::nullopt;
  const auto mirror = step(CharacterStep::Mirror);
  const auto pixelScale = step(CharacterStep::PixelScale);
  const auto sharp = step(CharacterStep::SharpPixels);
  std::vector<CharacterRow> rows;
  rows.push_back(row("zov", "ZOVREL", "shared", zovAnimations(14), {play("idle"), mirror}));
  rows.push_back(row("zov-car", "zovCar", none, zovAnimations(9), {play("idle"), mirror}));
  rows.push_back(row("zov-christmas", "zovChristmas", none, zovAnimations(10), {play("idle"), mirror}));
  // Scaling comes before the shrink so that 100 is taken from the enlarged hitbox: a width of 30
  // becomes 180 and then 80. The other way round, the shrink would act on the small size.
  rows.push_back(row("zov-pixel", "zovPixel", none,
                     {prefix("idle", "ZOV IDLE", {{0, 0}}), prefix("singUP", "ZOV UP NOTE", {{0, 0}}),
                      prefix("singLEFT", "ZOV LEFT NOTE", {{0, 0}}), prefix("singRIGHT", "ZOV RIGHT NOTE", {{0, 0}}),
                      prefix("singDOWN", "ZOV DOWN NOTE", {{0, 0}}), prefix("singUPmiss", "ZOV UP MISS", {{0, 0}}),
                      prefix("singLEFTmiss", "ZOV LEFT MISS", {{0, 0}}),
                      prefix("singRIGHTmiss", "ZOV RIGHT MISS", {{0, 0}}),
                      prefix("singDOWNmiss", "ZOV DOWN MISS", {{0, 0}})},
                     {pixelScale, play("idle"), step(CharacterStep::HitboxShrink), sharp, mirror}));
  {
    CharacterRow dead = row("zov-pixel-dead", "zovPixelsDEAD", none,
                            {prefix("singUP", "ZOV Dies pixel", kNoOffset), prefix("firstDeath", "ZOV Dies pixel", {{0, 0}}),
                             prefix("deathLoop", "Retry Loop", {{-37, 0}}, true),
                             prefix("deathConfirm", "RETRY CONFIRM", {{-37, 0}})},
                            {play("firstDeath"), pixelScale, sharp, mirror});
    // "firstDeath" thus starts twice: once on the controller before the offsets exist, and again
    // as a closing step through playAnim(), which then finds its offset.
    dead.startBeforeOffsets = "firstDeath";
    rows.push_back(std::move(dead));
  }
  rows.push_back(row("duv", "DUV_assets", none, duvAnimations(), {play("danceRight")}));
  rows.push_back(row("duv-car", "duvCar", none, smallDuvAnimations("DUV Dancing Beat Hair blowing CAR", 0),
                     {play("danceRight")}));
  rows.push_back(row("duv-christmas", "duvChristmas", none, duvAnimations(), {play("danceRight")}));
  // Unlike the rows with PixelScale, this one takes its factor from PlayState when the character
  // is built, so a change there reaches this character but not the others.
  rows.push_back(row("duv-pixel", "duvPixel", none, smallDuvAnimations("DUV IDLE", 2),
                     {play("danceRight"), step(CharacterStep::PlayZoomScale), sharp}));
  // This id is not among the two-step dancers, so it needs an "idle", which is cut from the whole
  // dance prefix rather than from two halves.
  rows.push_back(row("baby-lunko", "Baby_Lunko_Assets", "pello",
                     {prefix("sad", "duv sad", {{-2, -2}}), prefix("idle", "DUV Dancing Beat", {{0, -9}})},
                     {play("idle")}));
  rows.push_back(row("tolp", "TOLPY_MARVANT", "shared",
                     {prefix("idle", "Tolp idle dance", {{0, 0}}, true),
                      prefix("singUP", "Tolp Sing Note UP", {{-6, 50}}, true),
                      prefix("singRIGHT", "Tolp Sing Note RIGHT", {{0, 27}}, true),
                      prefix("singDOWN", "Tolp Sing Note DOWN", {{0, -30}}, true),
                      prefix("singLEFT", "Tolp Sing Note LEFT", {{-10, 10}}, true)},
                     {play("idle")}));
  rows.push_back(row("tibba", "Tibba_Assets", none, tibbaAnimations(), {play("idle")}));
  rows.push_back(row("tibba-car", "tibbaCar", none, tibbaAnimations(), {play("idle")}));
  // One atlas holds the poses of two singers, and the "-alt" names select the second. They still
  // start with "sing", so the hold timer counts them like the plain ones.
  rows.push_back(row("hoskels-christmas", "tibba_tolp_christmas_assets", none,
                     {prefix("idle", "Hoskel Christmas Idle", {{0, 0}}),
                      prefix("singUP", "Hoskel Up Note Tolp", {{-47, 24}}),
                      prefix("singDOWN", "Hoskel Down Note Tolp", {{-31, -29}}),
                      prefix("singLEFT", "Hoskel Left Note Tolp", {{-30, 16}}),
                      prefix("singRIGHT", "Hoskel Right Note Tolp", {{-1, -23}}),
                      prefix("singUP-alt", "Hoskel Up Note Tibba", {{-47, 24}}),
                      prefix("singDOWN-alt", "Hoskel Down Note Tibba", {{-30, -27}}),
                      prefix("singLEFT-alt", "Hoskel Left Note Tibba", {{-30, 15}}),
                      prefix("singRIGHT-alt", "Hoskel Right Note Tibba", {{-1, -24}})},
                     {play("idle")}));
  rows.push_back(row("grumlet", "Grumlet_Assets", none, grumletAnimations({-30, -40}), {play("idle")}));
  rows.push_back(row("grumlet-christmas", "grumletChristmas", none, grumletAnimations({-40, -94}), {play("idle")}));
  // At 12 frames a second the left half lasts 3 / 12 = 0.25 s and the right half 4 / 12, about
  // 0.33 s.
  rows.push_back(row("fenwit", "fenwit_kids_assets", none,
                     {prefix("singUP", "fenwit UP NOTE", {{-20, 26}}),
                      prefix("singDOWN", "fenwit DOWN note", {{-50, -130}}),
                      prefix("singLEFT", "note sing left", {{130, -10}}),
                      prefix("singRIGHT", "fenwit sing right", {{-130, -14}}),
                      indices("danceLeft", "fenwit dance idle", {0, 2, 6}, {{0, 0}}, false, 12),
                      indices("danceRight", "fenwit dance idle", {8, 10, 12, 14}, {{0, 0}}, false, 12)},
                     {play("danceRight")}));
  // The sided poses cross over: on the opponent's side, where the Mirror step leaves the picture
  // flipped, "singLEFT" is cut from the right-note frames. Offsets belong to the pose name and are
  // the same for both sides.
  rows.push_back(row("dremm", "Dremm_BWK_assetss", none,
                     {prefix("idle", "Dremm Idle Dance", {{0, 0}}, true),
                      prefix("singUP", "dremm Up note0", {{-29, 27}}),
                      prefix("singDOWN", "Dremm Down Note0", {{200, -70}}),
                      sided("singLEFT", "Dremm NOTE LEFT0", "Dremm Note Right0", {{65, 9}}),
                      sided("singRIGHT", "Dremm Note Right0", "Dremm NOTE LEFT0", {{-68, -7}}),
                      sided("singRIGHTmiss", "Dremm Note Right Miss", "Dremm NOTE LEFT miss", {{-60, 41}}),
                      sided("singLEFTmiss", "Dremm NOTE LEFT miss", "Dremm Note Right Miss", {{62, 64}}),
                      prefix("singUPmiss", "dremm Up note miss", {{-19, 67}}, true),
                      prefix("singDOWNmiss", "Dremm Down Note MISS", {{210, -28}}, true)},
                     {play("idle"), mirror}));
  rows.push_back(row("ostrel", "ostrel", none, ostrelAnimations("Ostrel Idle", "OSTREL "),
                     {play("idle"), pixelScale, sharp}));
  rows.push_back(row("ostrel-angry", "ostrel", none, ostrelAnimations("Angry Ostrel Idle", "Angry Ostrel "),
                     {play("idle"), pixelScale, sharp}));
  {
    CharacterRow pallix = row("pallix", "pallix", none,
                              {prefix("idle", "idle pallix_", {{-220, -280}}), prefix("singUP", "up_", {{-220, -240}}),
                               prefix("singRIGHT", "right_", {{-220, -280}}),
                               prefix("singLEFT", "left_", {{-200, -280}}),
                               prefix("singDOWN", "pallix down_", {{170, 110}})},
                              {pixelScale, play("idle"), sharp});
    // Makes Character::loadAtlas() call getPackerAtlas() instead of getSparrowAtlas().
    pallix.packerText = true;
    rows.push_back(std::move(pallix));
  }
  rows.push_back(row("pello", "Pello_Assets", "pello",
                     {prefix("idle", "Pello Idle", {{0, 0}}, true), prefix("singUP", "Pello UP", {{0, -32}}, true),
                      prefix("singRIGHT", "Pello Right", {{14, -48}}, true),
                      prefix("singDOWN", "Pello Down", {{-20, -48}}, true),
                      prefix("singLEFT", "Pello Left", {{78, 47}}, true)},
                     {play("idle")}));
  return rows;
}

}  // namespace

const std::vector<CharacterRow>& CharacterRoster::rows() {
  // Built once, on the first call, and constant from then on, so the pointers find() returns stay
  // valid while the program runs.
  static const std::vector<CharacterRow> table = buildRows();
  return table;
}

const CharacterRow* CharacterRoster::find(std::string_view id) {
  // The scan stops at the first match, so a second row with the same id would never be reached.
  for (const CharacterRow& r : rows()) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

}  // namespace beatwick
