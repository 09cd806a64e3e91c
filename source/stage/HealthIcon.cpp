/*
 * Shows a character's face, cut from a shared grid picture, and can keep it beside another sprite.
 * construct() adds an animation for every id in the table and then plays the one named after the
 * character. While sprTracker is set, each update() places the icon anew; the accessors at the end
 * let callers set or clear that tracker by name.
 */
#include "source/stage/HealthIcon.h"

#include <utility>
#include <vector>

#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "source/shell/Paths.h"

namespace beatwick {

namespace {

// A repeated cell, as in {21, 21}, shows the same picture for both faces; a single entry such as
// {16} leaves no second frame to switch to.
struct IconCells {
  const char* id;
  std::vector<int32_t> cells;  // normal face, then losing face
};

const std::vector<IconCells>& iconTable() {
  static const std::vector<IconCells> table = {
      {"zov", {0, 1}},
      {"zov-car", {0, 1}},
      {"zov-christmas", {0, 1}},
      {"zov-pixel", {21, 21}},
      {"fenwit", {2, 3}},
      {"dremm", {4, 5}},
      {"pello", {24, 25}},
      {"tibba", {6, 7}},
      {"tibba-car", {6, 7}},
      {"korvash", {8, 9}},
      {"face", {10, 11}},
      {"tolp", {12, 13}},
      {"ostrel", {22, 22}},
      {"ostrel-angry", {22, 22}},
      {"pallix", {23, 23}},
      {"zov-old", {14, 15}},
      {"duv", {16}},
      {"duv-christmas", {16}},
      {"duv-pixel", {16}},
      {"hoskels-christmas", {17, 18}},
      {"grumlet", {19, 20}},
      {"grumlet-christmas", {19, 20}},
  };
  return table;
}

// These faces are pixel art: drawn without smoothing.
bool isPixelArt(const std::string& id) {
  return id == "zov-pixel" || id == "duv-pixel" || id == "ostrel" || id == "ostrel-angry" || id == "pallix";
}

}  // namespace

HealthIcon::HealthIcon(std::optional<std::string> character, std::optional<bool> isPlayer)
    : BkSprite(0, 0), character_(character ? std::move(*character) : std::string("zov")),
      isPlayer_(isPlayer.value_or(false)) {}

void HealthIcon::construct() {
  BkSprite::construct();
  loadGraphic(Paths::image("iconGrid"), true, kCellSize, kCellSize);
  antialiasing = true;
  // The cells are alternative faces rather than a moving picture, hence the frame rate of 0 and no
  // looping.
  for (const IconCells& row : iconTable()) animation->add(row.id, row.cells, 0, false, isPlayer_, false);
  // An id missing from the table, such as "duv-car", has no animation of its own to play here.
  animation->play(character_);
  if (isPixelArt(character_)) antialiasing = false;
  scrollFactor->set(0, 0);
}

void HealthIcon::update(double elapsed) {
  BkSprite::update(elapsed);
  if (brindlekit::BkSprite* tracker = sprTracker.get()) {
    // A tracker at x 100, y 50 with width 200 puts the icon at x 100 + 200 + 10 = 310, y 20.
    setPosition(tracker->x + tracker->get_width() + 10, tracker->y - 30);
  }
}

namespace {

rt::Dynamic trackerOf(rt::Object& o) {
  brindlekit::BkSprite* tracker = static_cast<HealthIcon&>(o).sprTracker.get();
  return tracker ? rt::Dynamic(rt::refOf(tracker)) : rt::Dynamic();
}

void setTrackerOf(rt::Object& o, const rt::Dynamic& value) {
  // Null and values that are not sprites clear the tracker instead of raising an error, so the
  // icon stays where it last was.
  brindlekit::BkSprite* tracker =
      value.isInstance() ? dynamic_cast<brindlekit::BkSprite*>(value.asInstance().get()) : nullptr;
  static_cast<HealthIcon&>(o).sprTracker = tracker;
}

}  // namespace

void HealthIcon::registerClass() {
  if (rt::ClassRegistry::instance().classOf<HealthIcon>() != nullptr) return;
  BkSprite::registerClass();
  rt::ClassBuilder<HealthIcon, BkSprite>("HealthIcon")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        std::optional<std::string> id;
        if (!a.empty() && a[0].isString()) id = a[0].asString();
        std::optional<bool> player;
        if (a.size() > 1 && a[1].isBool()) player = a[1].asBool();
        return rt::make<HealthIcon>(id, player);
      })
      .accessor("sprTracker", &trackerOf, &setTrackerOf);
}

}  // namespace beatwick
