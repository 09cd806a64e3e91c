/*
 * Runs the options screen as one list of rows that holds either the category names or the entries
 * of the opened category, with isCat telling which. Each frame update takes input, places the
 * bottom line and then writes the save if something changed. Input handlers only set changed_, so
 * several changes in one frame cost one flush. curSelected indexes both the rows and the list
 * behind them, so the two must keep the same order, and code that swaps the rows must also set
 * isCat and curSelected before calling showSelection.
 */
#include "source/options/OptionsMenu.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Dynamic.h"
#include "source/menus/FieldTween.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/MenuRows.h"
#include "source/menus/MenuSound.h"
#include "source/options/entries/AccuracyDOption.h"
#include "source/options/entries/AccuracyOption.h"
#include "source/options/entries/BotPlay.h"
#include "source/options/entries/CpuStrums.h"
#include "source/options/entries/CustomizeGameplay.h"
#include "source/options/entries/DFJKOption.h"
#include "source/options/entries/DistractionsAndEffectsOption.h"
#include "source/options/entries/DownscrollOption.h"
#include "source/options/entries/FPSCapOption.h"
#include "source/options/entries/FPSOption.h"
#include "source/options/entries/FlashingLightsOption.h"
#include "source/options/entries/GhostTapOption.h"
#include "source/options/entries/Judgement.h"
#include "source/options/entries/NPSDisplayOption.h"
#include "source/options/entries/RainbowFPSOption.h"
#include "source/options/entries/ReplayOption.h"
#include "source/options/entries/ResetButtonOption.h"
#include "source/options/entries/ScrollSpeedOption.h"
#include "source/options/entries/SongPositionOption.h"
#include "source/options/entries/WatermarkOption.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/HelperFunctions.h"
#include "source/shell/Main.h"
#include "source/shell/Paths.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkKey;

OptionsMenu* OptionsMenu::instance = nullptr;
rt::Ref<brindlekit::BkText> OptionsMenu::versionShit;

namespace {

// False while there is no keyboard object, so callers need no null check.
bool keyIs(int32_t key, brindlekit::BkInputState state) {
  return BkG::keys && BkG::keys->checkStatus(key, state);
}
bool held(int32_t key) { return keyIs(key, brindlekit::BkInputStates::PRESSED); }
bool justPressed(int32_t key) { return keyIs(key, brindlekit::BkInputStates::JUST_PRESSED); }

// Left and right on any pad: its d-pad or its left stick pushed that way.
bool padIs(bool right, brindlekit::BkInputState state) {
  using ID = brindlekit::BkGamepadInputID;
  const brindlekit::BkGamepadManager* pads = BkG::gamepads.get();
  if (!pads) return false;
  const int32_t dpad = right ? ID::DPAD_RIGHT : ID::DPAD_LEFT;
  const int32_t stick = right ? ID::LEFT_STICK_DIGITAL_RIGHT : ID::LEFT_STICK_DIGITAL_LEFT;
  return pads->anyHasState(dpad, state) || pads->anyHasState(stick, state);
}
bool padHeld(bool right) { return padIs(right, brindlekit::BkInputStates::PRESSED); }
bool padJustPressed(bool right) { return padIs(right, brindlekit::BkInputStates::JUST_PRESSED); }

// Shorthand for entries built from a description alone; DFJKOption takes the controls instead and
// is made directly.
template <class Entry>
rt::Ref<Option> entry(const char* desc) {
  return rt::make<Entry>(desc);
}

}  // namespace

std::vector<rt::Ref<OptionCategory>> OptionsMenu::buildCategories() {
  // Stays null when there is no first player; the key-binding entry is still listed.
  rt::Ref<Controls> controls = PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
  return {
      rt::make<OptionCategory>(
          "Gameplay",
          OptionCategory::Options{
              rt::make<DFJKOption>(controls),
              entry<DownscrollOption>("Change the layout of the strumline."),
              entry<GhostTapOption>("Ghost Tapping is when you tap a direction and it doesn't give you a miss."),
              entry<Judgement>("Customize your Hit Timings (LEFT or RIGHT)"),
              entry<FPSCapOption>("Cap your FPS"),
              entry<ScrollSpeedOption>("Change your scroll speed (1 = Chart dependent)"),
              entry<AccuracyDOption>(
                  "Change how accuracy is calculated. (Accurate = Simple, Complex = Milisecond Based)"),
              entry<ResetButtonOption>("Toggle pressing R to gameover."),
              entry<CustomizeGameplay>("Drag'n'Drop Gameplay Modules around to your preference"),
          }),
      rt::make<OptionCategory>(
          "Appearance",
          OptionCategory::Options{
              entry<DistractionsAndEffectsOption>("Toggle stage distractions that can hinder your gameplay."),
              entry<RainbowFPSOption>("Make the FPS Counter Rainbow"),
              entry<AccuracyOption>("Display accuracy information."),
              entry<NPSDisplayOption>("Shows your current Notes Per Second."),
              entry<SongPositionOption>("Show the songs current position (as a bar)"),
              entry<CpuStrums>("CPU's strumline lights up when a note hits it."),
          }),
      rt::make<OptionCategory>(
          "Misc",
          OptionCategory::Options{
              entry<FPSOption>("Toggle the FPS Counter"),
              entry<ReplayOption>("View replays"),
              entry<FlashingLightsOption>(
                  "Toggle flashing lights that can cause epileptic seizures and strain."),
              entry<WatermarkOption>("Enable and disable all watermarks from the engine."),
              entry<BotPlay>("Showcase your charts and mods with autoplay."),
          }),
  };
}

OptionsMenu::OptionsMenu(rt::Ref<brindlekit::TransitionData> transIn, rt::Ref<brindlekit::TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)), options(buildCategories()) {}

// The order matters: the rows must exist before showCategories fills them, and the bottom line
// before showSelection writes to it.
void OptionsMenu::create() {
  instance = this;
  add(makeBackground());

  grpControls = rt::make<brindlekit::BkTypedGroup<Alphabet>>();
  add(grpControls);
  showCategories();

  // Both parts start 40 pixels below the screen and slide up to 18 above its lower edge: on a
  // 720-pixel screen, from 760 to 702 in two seconds.
  const double below = BkG::height + 40;
  // As wide as the screen leaves it, so a long description wraps instead of
  // running off the right edge.
  versionShit = rt::make<brindlekit::BkText>(BOTTOM_LINE_X, below, BkG::width - 2 * BOTTOM_LINE_X, offsetLine(), 12);
  versionShit->scrollFactor->set(0, 0);
  versionShit->setFormat("VCR OSD Mono", 16, 0xFFFFFFFF, "left", brindlekit::BkTextBorderStyle::OUTLINE, 0xFF000000);
  // Measured after setFormat, which changes the size from 12 to 16, and before showSelection adds
  // a description, so it is the height of the short, unwrapped line.
  oneLineHeight_ = versionShit->get_height();
  blackBorder = rt::make<brindlekit::BkSprite>(-30, below);
  // The extra 600 pixels of height keep black under the text when liftWrappedBottomLine moves both
  // up.
  blackBorder->makeGraphic(static_cast<int32_t>(versionShit->get_width() + 900),
                           static_cast<int32_t>(versionShit->get_height() + 600), 0xFF000000);
  blackBorder->set_alpha(0.5);
  add(blackBorder);
  add(versionShit);
  FieldTween::to(rt::Dynamic(versionShit), {{"y", BkG::height - 18.0}}, 2, &brindlekit::BkEase::elasticInOut);
  FieldTween::to(rt::Dynamic(blackBorder), {{"y", BkG::height - 18.0}}, 2, &brindlekit::BkEase::elasticInOut);
  // The first frame already shows which row ENTER would open, and the line
  // below says what it is.
  showSelection();
  liftWrappedBottomLine();

  MusicBeatState::create();
}

rt::Ref<brindlekit::BkSprite> OptionsMenu::makeBackground() {
  auto background = rt::make<brindlekit::BkSprite>();
  background->loadGraphic(Paths::image("menuDesat"));
  background->set_color(0xFFEA71FD);
  background->setGraphicSize(static_cast<int32_t>(background->get_width() * 1.1));
  // The hitbox is refreshed after scaling and before centring, so that screenCenter works with the
  // enlarged size; an image 1280 wide becomes 1408.
  background->updateHitbox();
  background->screenCenter();
  background->set_antialiasing(true);
  return background;
}

void OptionsMenu::showRows(const std::vector<std::string>& texts) { MenuRows::fill(*grpControls, texts); }

// Leaves curSelected alone, so a caller coming back from a category must set it afterwards.
void OptionsMenu::showCategories() {
  std::vector<std::string> names;
  for (const auto& category : options) names.push_back(category->getName());
  showRows(names);
}

// Null in the category list, in an empty category and for an index out of range. The pointer is
// borrowed from the category's list, which keeps the entry alive.
Option* OptionsMenu::selectedEntry() const {
  if (!isCat || !currentSelectedCat) return nullptr;
  auto& entries = currentSelectedCat->getOptions();
  if (curSelected < 0 || curSelected >= static_cast<int>(entries.size())) return nullptr;
  return entries[curSelected].get();
}

std::string OptionsMenu::offsetLine() const {
  // Repeated steps of 0.1 leave remainders such as 0.30000000000000004, so the number goes through
  // truncateFloat before it is shown.
  return "Offset (Left, Right, Shift for slow): " +
         rt::Dynamic(HelperFunctions::truncateFloat(SaveValue::number("offset"), 2)).toString() +
         " - Description - " + currentDescription;
}

void OptionsMenu::update(double elapsed) {
  MusicBeatState::update(elapsed);
  // Input comes first so that text it changes is placed, and settings it changes are saved, in the
  // same frame. With acceptInput false the other two steps still run.
  if (acceptInput) handleInput();
  liftWrappedBottomLine();
  saveIfChanged();
}

// The line's last row of text stays where a one-row line sits; the rows a
// long description wraps onto grow upwards, with the backing behind them.
void OptionsMenu::liftWrappedBottomLine() {
  if (!versionShit || !blackBorder) return;
  // If one row is 20 high and the text wraps to 40, the lift is 20. It goes into offset because
  // create's tween is still moving y.
  const double lift = std::max(0.0, versionShit->get_height() - oneLineHeight_);
  versionShit->offset->set_y(lift);
  blackBorder->offset->set_y(lift);
}

void OptionsMenu::handleInput() {
  rt::Ref<Controls> controls = get_controls();
  if (!controls) return;
  if (controls->BACK()) {
    if (!isCat) {
      BkG::switchState(rt::make<MainMenuState>());
    } else {
      // Back on the category just left, so a second ENTER reopens it.
      isCat = false;
      showCategories();
      curSelected = categoryIndex(currentSelectedCat);
      showSelection();
    }
  }
  if (controls->UP_P()) changeSelection(-1);
  if (controls->DOWN_P()) changeSelection(1);

  // Looked up after the selection moved, so left and right act on the row now selected.
  if (Option* entry = selectedEntry()) {
    if (entry->getAccept()) {
      stepValue(*entry);
      // Rewritten every frame, so a step made just above shows at once.
      versionShit->set_text(entry->getValue() + " - Description - " + currentDescription);
    } else {
      stepOffset();
      versionShit->set_text(offsetLine());
    }
  } else if (!isCat) {
    stepOffset();
  }

  if (controls->RESET()) {
    VestoEngineData::data().set("offset", 0);
    changed_ = true;
  }
  // Comes last because accepting can replace the rows, reset curSelected or leave the screen.
  if (controls->ACCEPT()) acceptRow();
}

void OptionsMenu::stepValue(Option& entry) {
  if (held(BkKey::SHIFT)) {
    // The |= operator does not short-circuit: the entry is stepped even if changed_ is already
    // set, and a false result does not clear an earlier true.
    if (held(BkKey::RIGHT)) changed_ |= entry.right();
    if (held(BkKey::LEFT)) changed_ |= entry.left();
  } else {
    if (justPressed(BkKey::RIGHT) || padJustPressed(true)) changed_ |= entry.right();
    if (justPressed(BkKey::LEFT) || padJustPressed(false)) changed_ |= entry.left();
  }
}

// At most one step per frame, right before left; SHIFT makes it one per press.
void OptionsMenu::stepOffset() {
  const bool shift = held(BkKey::SHIFT);
  // SHIFT affects only the keyboard; a held pad direction steps every frame. Holding RIGHT for 30
  // frames without SHIFT moves an offset of 0 to about 3.
  const bool right = (shift ? justPressed(BkKey::RIGHT) : held(BkKey::RIGHT)) || padHeld(true);
  const bool left = (shift ? justPressed(BkKey::LEFT) : held(BkKey::LEFT)) || padHeld(false);
  if (!right && !left) return;
  const double offset = SaveValue::number("offset");
  VestoEngineData::data().set("offset", right ? offset + OFFSET_STEP : offset - OFFSET_STEP);
  changed_ = true;
}

// Presses the selected entry or, in the category list, opens the selected category. In an empty
// category it does nothing.
void OptionsMenu::acceptRow() {
  if (Option* entry = selectedEntry()) {
    const bool redraw = entry->press();
    // An entry that returns false may have switched screens; its setting (if
    // any) is saved with the others.
    changed_ = true;
    if (!redraw) return;
    if (Alphabet* old = grpControls->at(curSelected)) {
      // Holds its own reference so the row still exists for destroy after the group has let go of
      // it.
      rt::Ref<Alphabet> removed(old);
      grpControls->remove(removed);
      removed->destroy();
    }
    // The new row starts at the selected row's distance, 0.
    auto row = MenuRows::row(curSelected, entry->getDisplay());
    row->targetY = 0;
    grpControls->add(row);
    return;
  }
  if (isCat || curSelected < 0 || curSelected >= static_cast<int>(options.size())) return;
  // Read before curSelected goes back to 0, and kept after BACK so that categoryIndex can find the
  // row again.
  currentSelectedCat = options[curSelected];
  isCat = true;
  std::vector<std::string> labels;
  for (const auto& option : currentSelectedCat->getOptions()) labels.push_back(option->getDisplay());
  showRows(labels);
  curSelected = 0;
  showSelection();
}

void OptionsMenu::changeSelection(int change) {
  MenuSound::play("scrollMenu", 0.4);
  const int rows = grpControls ? grpControls->length : 0;
  curSelected += change;
  // Wraps at both ends: with three rows, up from 0 gives 2 and down from 2 gives 0. With no rows,
  // moving up leaves -1, which selectedEntry and acceptRow both reject.
  if (curSelected < 0) curSelected = rows - 1;
  if (curSelected >= rows) curSelected = 0;
  showSelection();
}

int OptionsMenu::categoryIndex(const rt::Ref<OptionCategory>& category) const {
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i] == category) return static_cast<int>(i);
  }
  // A category that is not in the list selects the first row.
  return 0;
}

void OptionsMenu::showSelection() {
  Option* entry = selectedEntry();
  // Set before the text is built, because offsetLine reads currentDescription.
  currentDescription = entry ? entry->getDescription() : "Please select a category";
  if (versionShit) {
    versionShit->set_text(entry && entry->getAccept() ? entry->getValue() + " - Description - " + currentDescription
                                                      : offsetLine());
  }
  if (grpControls) MenuRows::select(*grpControls, curSelected);
}

void OptionsMenu::saveIfChanged() {
  if (!changed_) return;
  changed_ = false;
  if (BkG::save) BkG::save->flush();
}

void OptionsMenu::destroy() {
  // Leaving the screen: whatever is still pending is written now.
  changed_ = true;
  saveIfChanged();
  // Another menu's create may already have replaced instance; then the statics belong to that menu
  // and must stay. Otherwise dropping versionShit keeps the static from holding on to this
  // screen's text.
  if (instance == this) {
    instance = nullptr;
    versionShit = nullptr;
  }
  MusicBeatState::destroy();
}

}  // namespace beatwick
