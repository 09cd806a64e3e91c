/*
 * Builds a menu from the names in optionShit: each gets a sprite whose ID is its index, and later
 * steps find the chosen entry by comparing that ID with curSelected. Two statics outlive the menu
 * object: firstStart decides whether entries fly in or appear in place, and finishedFunnyMove
 * holds changeItem() back until a fly-in has ended. accept() sets selectedSomethin, which shuts
 * off input in update(), and its flicker or timer then calls goToState() to open the next screen.
 */
#include "source/menus/MainMenuState.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/effects/BkFlicker.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "brindlekit/util/BkTimer.h"
#include "runtime/AnonObject.h"
#include "runtime/Trace.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/StoryMenuState.h"
#include "source/menus/TitleState.h"
#include "source/online/DiscordClient.h"
#include "source/options/OptionsMenu.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Main.h"
#include "source/shell/Paths.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

rt::Dynamic fields(std::initializer_list<std::pair<const char*, rt::Dynamic>> values) {
  auto object = rt::make<rt::AnonObject>();
  for (const auto& [name, value] : values) object->set(name, value);
  return rt::Dynamic(object);
}

// followLerp() divides by this value, so a saved cap of zero or less is replaced by the default.
double fpsCap() {
  const double cap = SaveValue::number("fpsCap");
  return cap > 0 ? cap : VestoEngineData::FPS_CAP_DEFAULT;
}

}  // namespace

bool MainMenuState::firstStart = true;
bool MainMenuState::finishedFunnyMove = false;
std::string MainMenuState::nightly = "";
// Built once at program start, from nightly, which must stay defined above it: statics in one
// source file are initialised in order. Changing nightly later does not change this string.
std::string MainMenuState::vestoEngineVer = "1.5.2" + MainMenuState::nightly;
std::string MainMenuState::gameVer = "0.2.7.1";

// Puts both flags back, so that the next create() flies the entries in again and the selection
// waits for them.
void MainMenuState::resetStatics() {
  firstStart = true;
  finishedFunnyMove = false;
}

MainMenuState::MainMenuState() : MusicBeatState() {}

std::string MainMenuState::versionLine() {
  return gameVer + (Main::watermarks ? " BWK - " + vestoEngineVer + " Vesto Engine" : "");
}

// Both backdrops go through here, so they share scale, scroll and centring. The hitbox is updated
// between resizing and centring so that the centring uses the enlarged size. The 0.1 scroll factor
// makes the picture follow a tenth of the camera's vertical movement.
rt::Ref<BkSprite> MainMenuState::backgroundSprite(const std::string& image) {
  auto sprite = rt::make<BkSprite>();
  sprite->loadGraphic(Paths::image(image));
  sprite->scrollFactor->set(0, 0.1);
  sprite->setGraphicSize(static_cast<int32_t>(sprite->width * 1.1));
  sprite->updateHitbox();
  sprite->screenCenter();
  sprite->set_antialiasing(true);
  return sprite;
}

void MainMenuState::create() {
  DiscordClient::changePresence("In the Menus", std::nullopt);
  // Music that is already playing goes on, so coming back from another screen does not restart it.
  if (BkG::sound && !(BkG::sound->music && BkG::sound->music->get_playing())) {
    BkG::sound->playMusic(Paths::music("plunkyMenu"));
  }
  persistentUpdate = persistentDraw = true;

  add(backgroundSprite("menuBG"));
  camFollow = rt::make<brindlekit::BkObject>(0, 0, 1, 1);
  add(camFollow);
  magenta = backgroundSprite("menuDesat");
  magenta->set_visible(false);
  magenta->set_color(0xFFFD719Bu);
  add(magenta);

  menuItems = rt::make<brindlekit::BkTypedGroup<BkSprite>>();
  add(menuItems);
  auto frames = Paths::getSparrowAtlas(ATLAS);
  for (int32_t i = 0; i < static_cast<int32_t>(optionShit.size()); ++i) addEntry(i, frames);
  // Cleared only after the loop, because addEntry() reads the flag for each entry.
  firstStart = false;

  // The camera's share per update shrinks as the cap grows, 0.6 at 60 and 0.3 at 120, which keeps
  // its speed about the same.
  if (BkG::camera) BkG::camera->follow(camFollow, std::nullopt, followLerp(fpsCap()));

  versionShit = rt::make<brindlekit::BkText>(5, BkG::height - 18, 0, versionLine(), 12);
  versionShit->scrollFactor->set(0, 0);
  versionShit->setFormat(std::string("VCR OSD Mono"), 16, 0xFFFFFFFFu, std::string("left"),
                         brindlekit::BkTextBorderStyle::OUTLINE, 0xFF000000u);
  add(versionShit);

  if (auto controls = get_controls()) {
    controls->setKeyboardScheme(SaveValue::isTrue("dfjk") ? KeyboardScheme::Solo() : KeyboardScheme::Duo(true), true);
  }
  // On the first visit this only plays the idle animations, as no fly-in has ended yet. On later
  // visits it highlights the first entry and aims the camera at it.
  changeItem(0);
  MusicBeatState::create();
}

void MainMenuState::addEntry(int32_t index, const rt::Ref<brindlekit::BkFramesCollection>& frames) {
  // Starts below the bottom edge, where the fly-in begins; on later visits the entry is moved
  // straight to its resting place.
  auto item = rt::make<BkSprite>(0, BkG::height * 1.6);
  if (frames) item->set_frames(frames);
  const std::string& entry = optionShit[index];
  item->animation->addByPrefix("idle", entry + " basic", 24);
  item->animation->addByPrefix("selected", entry + " white", 24);
  item->animation->play(std::string_view("idle"));
  item->ID = index;
  item->screenCenter(brindlekit::BkAxes::X);
  menuItems->add(item);
  item->scrollFactor->set(0, 0);
  item->set_antialiasing(true);
  if (!firstStart) {
    item->set_y(restingY(index));
    return;
  }
  brindlekit::TweenOptions options;
  options.ease = brindlekit::BkEase::expoInOut;
  // The reference keeps the menu alive until the tween's callback has run.
  rt::Ref<MainMenuState> self(this);
  options.onComplete = [self](brindlekit::BkTween*) {
    // Entry 0 lands first, after 1 second, and unlocks the selection while entries 1 and 2 are
    // still flying until 1.25 and 1.5 seconds. Each landing calls changeItem() again, which aims
    // the camera at the selected entry's new position.
    finishedFunnyMove = true;
    self->changeItem();
  };
  brindlekit::BkTween::tween(rt::Dynamic(item), fields({{"y", restingY(index)}}), flyInDuration(index), options);
}

void MainMenuState::update(double elapsed) {
  if (BkG::sound && BkG::sound->music && BkG::sound->music->get_volume() < 0.8) {
    BkG::sound->music->set_volume(BkG::sound->music->get_volume() + 0.5 * BkG::elapsed);
  }
  auto controls = get_controls();
  if (!selectedSomethin && controls) {
    if (controls->UP_P()) {
      if (BkG::sound) BkG::sound->play(Paths::sound("scrollMenu"));
      changeItem(-1);
    }
    if (controls->DOWN_P()) {
      if (BkG::sound) BkG::sound->play(Paths::sound("scrollMenu"));
      changeItem(1);
    }
    if (controls->BACK()) BkG::switchState(rt::make<TitleState>());
    if (controls->ACCEPT()) accept();
  }
  MusicBeatState::update(elapsed);
  if (menuItems) {
    // Centred again on every update, because changeItem() refits the hitbox to the animation an
    // entry now plays.
    menuItems->forEach([](BkSprite* item) { item->screenCenter(brindlekit::BkAxes::X); });
  }
}

void MainMenuState::accept() {
  selectedSomethin = true;
  if (BkG::sound) BkG::sound->play(Paths::sound("confirmMenu"));
  const bool flashing = SaveValue::isTrue("flashing");
  if (flashing) brindlekit::BkFlicker::flicker(magenta, 1.1, 0.15, false);
  rt::Ref<MainMenuState> self(this);
  // Just one ID matches, so goToState() is scheduled once, after 1 second with or without
  // flashing. The other entries take 1.3 seconds to fade, longer than that wait.
  menuItems->forEach([&](BkSprite* item) {
    if (item->ID == curSelected) {
      if (flashing) {
        brindlekit::BkFlicker::flicker(rt::Ref<brindlekit::BkObject>(item), 1, 0.06, false, false,
                                       [self](brindlekit::BkFlicker*) { self->goToState(); });
      } else {
        rt::make<brindlekit::BkTimer>()->start(1, [self](brindlekit::BkTimer*) { self->goToState(); });
      }
      return;
    }
    brindlekit::TweenOptions options;
    options.ease = brindlekit::BkEase::quadOut;
    rt::Ref<BkSprite> sprite(item);
    options.onComplete = [sprite](brindlekit::BkTween*) { sprite->kill(); };
    brindlekit::BkTween::tween(rt::Dynamic(sprite), fields({{"alpha", 0.0}}), 1.3, options);
  });
}

void MainMenuState::changeItem(int32_t huh) {
  if (!menuItems) return;
  // Until a fly-in has ended the step is dropped and no entry is highlighted. After that the
  // selection wraps: with three entries, +1 from 2 gives 0 and -1 from 0 gives 2.
  if (finishedFunnyMove) {
    curSelected += huh;
    if (curSelected >= menuItems->length) curSelected = 0;
    if (curSelected < 0) curSelected = menuItems->length - 1;
  }
  menuItems->forEach([this](BkSprite* item) {
    // Every entry goes back to idle first, which clears the old highlight without having to
    // remember which entry had it.
    item->animation->play(std::string_view("idle"));
    if (item->ID == curSelected && finishedFunnyMove) {
      item->animation->play(std::string_view("selected"));
      auto midpoint = item->getGraphicMidpoint();
      camFollow->setPosition(midpoint->x(), midpoint->y());
      // The point is given back only after both coordinates have been read.
      midpoint->put();
    }
    item->updateHitbox();
  });
}

// The names are also the animation prefixes used in addEntry(). An entry added to optionShit needs
// a branch here too: without one nothing opens, and input stays off because selectedSomethin is
// still set.
void MainMenuState::goToState() {
  const std::string& chosen = optionShit[curSelected];
  if (chosen == "story mode") {
    BkG::switchState(rt::make<StoryMenuState>());
    RT_TRACE("Story Menu Selected");
  } else if (chosen == "freeplay") {
    BkG::switchState(rt::make<FreeplayState>());
    RT_TRACE("Freeplay Menu Selected");
  } else if (chosen == "options") {
    BkG::switchState(rt::make<OptionsMenu>());
  }
}

}  // namespace beatwick
