/*
 * Starts the game's services and shows the title, first behind an intro whose lines follow the
 * beats of the music. create() loads settings, save data and intro text, and a one-second timer
 * then runs startIntro(), which builds the title art with the intro layer on top. beatHit() fills
 * and clears that layer until skipIntro() removes it, at beat 16 or sooner on a key press. From
 * then on a press runs accept(), which leads through requestVersion() to openMainMenu(). The
 * static initialized flag lets later titles go without the intro, and leaving_ makes sure the menu
 * is opened once.
 */
#include "source/menus/TitleState.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/addons/transition/TransitionData.h"
#include "brindlekit/addons/transition/TransitionGraphics.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/system/BkPreparedImages.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "brindlekit/util/BkTimer.h"
#include "host/Application.h"
#include "host/ApplicationListener.h"
#include "host/Assets.h"
#include "host/HttpRequest.h"
#include "runtime/DynamicArray.h"
#include "runtime/Trace.h"
#include "source/menus/Alphabet.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/online/DiscordClient.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Main.h"
#include "source/shell/ModLoader.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"
#include "source/song/Highscore.h"
#include "source/song/Replay.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

constexpr int32_t kKeyEnter = 13;
constexpr int32_t kKeyF = 70;

// Closes the presence connection when the program is about to end. One per
// application, however often the title is entered.
class PresenceExitListener : public host::ApplicationListener {
 public:
  void onExit(host::ExitEvent&) override { DiscordClient::shutdown(); }
};

void listenForExitOnce() {
  // Static, so the address given to addListener() stays valid after this function returns.
  static PresenceExitListener listener;
  static host::Application* listeningTo = nullptr;
  host::Application* app = host::Application::current();
  // Without an application nothing is recorded, so a later title can still register the listener.
  if (!app || app == listeningTo) return;
  app->addListener(&listener);
  listeningTo = app;
}

// Keeps empty parts and returns at least one: "a--b" split at "--" gives "a" and "b", and an empty
// text gives one empty part. The separator must not be empty, or the search would never move
// forward.
std::vector<std::string> splitAll(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
    parts.emplace_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.emplace_back(text.substr(from));
  return parts;
}

bool justPressed(int32_t keyCode) {
  return BkG::keys && BkG::keys->checkStatus(keyCode, brindlekit::BkInputStates::JUST_PRESSED);
}

void makeReplayFolder() {
  std::error_code error;
  // The error_code form reports a failure instead of throwing, so the game starts even if the
  // folder cannot be made.
  std::filesystem::create_directories(Replay::folder(), error);
  if (error) RT_TRACE("Cannot make the replay folder " + Replay::folder() + ": " + error.message());
}

void traceLoadedAssets() {
  size_t count = 0;
  if (auto library = host::Assets::getLibrary("default")) count = library->list(host::AssetType::BINARY).size();
  RT_TRACE("Loaded " + std::to_string(count) + " assets (DEFAULT)");
}

// The title's art, by image key.
constexpr const char* kPelloDance = "pelloDanceTitle";
constexpr const char* kLogo = "logoBumpin";
constexpr const char* kPressEnter = "titleEnter";
constexpr const char* kCrew = "TheCrew";

// Read while the screen waits for its first second.
void prepareTitleArt() {
  // These are the images startIntro() uses; one added there has to be listed here too if it is to
  // be read ahead.
  std::vector<std::string> ids;
  for (const char* key : {kPelloDance, kLogo, kPressEnter, kCrew}) ids.push_back(Paths::image(key));
  brindlekit::BkPreparedImages::prepare(ids);
}

// If the atlas cannot be had, the sprite is still returned, only without frames from it.
rt::Ref<BkSprite> atlasSprite(double x, double y, const std::string& atlas) {
  auto sprite = rt::make<BkSprite>(x, y);
  if (auto frames = Paths::getSparrowAtlas(atlas)) sprite->set_frames(frames);
  sprite->set_antialiasing(true);
  return sprite;
}

}  // namespace

// Shared by all titles of one run: false until the first startIntro() has finished. Later titles
// keep the transitions and music already set up and go straight past the intro.
bool TitleState::initialized = false;

std::function<std::string()> TitleState::versionAddress = [] {
  const char* address = std::getenv("BEATWICK_VERSION_URL");
  // getenv() gives null for an unset variable, which must not reach the std::string constructor.
  // The empty address used instead makes requestVersion() skip the request.
  return std::string(address ? address : "");
};

TitleState::VersionRequest TitleState::versionRequest = [](const std::string& address) {
  // VERSION_TIME_OUT is in seconds and the request takes milliseconds.
  return host::HttpRequest::get(address, static_cast<int>(VERSION_TIME_OUT * 1000));
};

void TitleState::resetStatics() { initialized = false; }

TitleState::TitleState() : MusicBeatState() {}

// ------------------------------------------------------------- start-up

void TitleState::create() {
  ModLoader::init("mods", {"introMod"});
  makeReplayFolder();
  traceLoadedAssets();
  PlayerSettings::init();
  DiscordClient::initialize();
  listenForExitOnce();
  const IntroLines lines = getIntroTextShit();
  // front() is valid here because parseIntroText() returns at least one line, even for an empty
  // text.
  curWacky = BkG::random ? BkG::random->getObject(lines) : lines.front();

  MusicBeatState::create();

  // The save is bound before the loading steps below, which work with saved data.
  if (BkG::save) BkG::save->bind(SAVE_NAME, std::string(SAVE_PATH));
  VestoEngineData::initSave();
  Highscore::load();
  loadWeekUnlocks();

  prepareTitleArt();
  // The timer's callback holds a counted reference, so this state still exists when the callback
  // runs. The other timers and the version request do the same.
  rt::Ref<TitleState> self(this);
  rt::make<brindlekit::BkTimer>()->start(1, [self](brindlekit::BkTimer*) { self->startIntro(); });
}

// The unlocks the play session saved are the player's progress: they are
// read back, and the first week is always open.
void TitleState::loadWeekUnlocks() {
  const rt::Dynamic saved = SaveValue::get("weekUnlocked");
  // With nothing saved, the flags StoryMenuState starts with stay as they are.
  if (saved.isNull()) return;
  auto& unlocked = StoryMenuState::weekUnlocked;
  if (saved.isArray()) {
    unlocked.clear();
    // Entries that do not equal true count as locked, so a saved [false, true, "x"] reads as
    // false, true, false before the first week is opened below.
    for (const rt::Dynamic& flag : saved.asArray()->items) unlocked.push_back(flag == rt::Dynamic(true));
  }
  // An empty saved list would leave no element 0 to write to.
  if (unlocked.empty()) unlocked.push_back(true);
  unlocked[0] = true;
}

TitleState::IntroLines TitleState::parseIntroText(std::string_view text) {
  IntroLines lines;
  // Each line becomes a list of its parts: "one--two" gives "one" and "two", shown at beats 9 and
  // 11.
  for (const std::string& line : splitAll(text, "\n")) lines.push_back(splitAll(line, "--"));
  return lines;
}

// A missing or unreadable file is traced and treated as empty text, which parses to a single blank
// line, so the intro runs without a message there.
TitleState::IntroLines TitleState::getIntroTextShit() {
  const std::string path = Paths::txt("introText");
  std::string text;
  try {
    if (host::Assets::exists(path, host::AssetType::TEXT)) {
      text = host::Assets::getText(path);
    } else {
      RT_TRACE("Missing intro text " + path);
    }
  } catch (const std::exception& error) {
    RT_TRACE(std::string("Cannot read the intro text: ") + error.what());
  }
  return parseIntroText(text);
}

void TitleState::makeDefaultTransitions() {
  auto diamond = brindlekit::BkGraphic::fromClass(brindlekit::TransitionGraphics::GraphicTransTileDiamond());
  if (diamond) {
    // Both default transitions share this graphic and are used again by later screens, so it must
    // outlive the state that made it.
    diamond->persist = true;
    diamond->set_destroyOnNoUse(false);
  }
  auto tiles = std::make_shared<brindlekit::TransitionTileData>();
  tiles->asset = diamond;
  tiles->width = 32;
  tiles->height = 32;
  // Gives each transition a rectangle of its own. It reaches past every screen edge: at 1280 by
  // 720 it runs from -200 to 1592 across and from -200 to 808 down.
  auto region = [] { return brindlekit::BkRect::get(-200, -200, BkG::width * 1.4, BkG::height * 1.4); };
  auto transIn = rt::make<brindlekit::TransitionData>("fade", 0xFF000000u, 1.0, brindlekit::BkPoint::get(0, -1),
                                                      tiles, region());
  auto transOut = rt::make<brindlekit::TransitionData>("fade", 0xFF000000u, 0.7, brindlekit::BkPoint::get(0, 1),
                                                       tiles, region());
  brindlekit::BkTransitionableState::defaultTransIn = transIn;
  brindlekit::BkTransitionableState::defaultTransOut = transOut;
}

void TitleState::startIntro() {
  if (!initialized) {
    makeDefaultTransitions();
    transIn = brindlekit::BkTransitionableState::defaultTransIn;
    transOut = brindlekit::BkTransitionableState::defaultTransOut;
    if (BkG::sound) {
      // Starts silent and fades in to 0.7 over four seconds. A later title skips this block, so
      // music already playing goes on.
      BkG::sound->playMusic(Paths::music("plunkyMenu"), 0);
      if (BkG::sound->music) BkG::sound->music->fadeIn(4, 0, 0.7);
    }
  }
  Conductor::changeBPM(MENU_BPM);
  persistentUpdate = true;

  const double width = BkG::width;
  const double height = BkG::height;
  auto background = rt::make<BkSprite>();
  background->makeGraphic(BkG::width, BkG::height, 0xFF000000u);
  add(background);

  pelloDance = atlasSprite(width * 0.6, 180, kPelloDance);
  pelloDance->animation->addByPrefix("idle", "pelloDanceTitle", 24);
  pelloDance->animation->play(std::string_view("idle"));
  add(pelloDance);

  logoBl = atlasSprite(-10, -20, kLogo);
  logoBl->scale->set(0.8, 0.8);
  logoBl->animation->addByPrefix("bump", "logo bumpin", 24);
  logoBl->animation->play(std::string_view("bump"));
  logoBl->updateHitbox();
  add(logoBl);

  titleText = atlasSprite(100, height * 0.8, kPressEnter);
  titleText->animation->addByPrefix("idle", "Press Enter to Begin", 24);
  titleText->animation->addByPrefix("press", "ENTER PRESSED", 24);
  titleText->animation->play(std::string_view("idle"));
  titleText->updateHitbox();
  add(titleText);

  credGroup = rt::make<brindlekit::BkTypedGroup<brindlekit::BkBasic>>();
  // Added after the title art, so its black screen hides that art until skipIntro() removes the
  // group.
  add(credGroup);
  // Never added to the state: it only lists the intro lines for counting and clearing, while
  // credGroup draws them.
  textGroup = rt::make<brindlekit::BkTypedGroup<brindlekit::BkBasic>>();
  blackScreen = rt::make<BkSprite>();
  blackScreen->makeGraphic(BkG::width, BkG::height, 0xFF000000u);
  credGroup->add(blackScreen);

  theCrew = rt::make<BkSprite>();
  theCrew->loadGraphic(Paths::image(kCrew));
  theCrew->set_visible(false);
  theCrew->setGraphicSize(static_cast<int32_t>(theCrew->width * 0.6));
  // The hitbox is updated after the resize and before centring, so that the smaller size is the
  // one being centred.
  theCrew->updateHitbox();
  theCrew->screenCenter(brindlekit::BkAxes::X);
  theCrew->set_y(126);
  theCrew->set_antialiasing(true);
  // Added to the state itself and not to credGroup, so deleteCoolText() leaves it alone and
  // skipIntro() has to remove it separately.
  add(theCrew);

  if (BkG::mouse) BkG::mouse->set_visible(false);
  // The intro layer is built on later titles as well and taken away at once, which also sets
  // skippedIntro so that a press is accepted.
  if (initialized) {
    skipIntro();
  } else {
    initialized = true;
  }
}

void TitleState::skipIntro() {
  // Before the first second there is no intro layer to take away. A new
  // title under music that plays on catches up its beats on its first
  // update, beat 16 among them; marking the intro skipped then would leave
  // the layer that startIntro builds over the title for good.
  if (skippedIntro || !credGroup) return;
  remove(theCrew);
  if (BkG::camera) BkG::camera->flash(0xFFFFFFFFu, 4);
  remove(credGroup);
  skippedIntro = true;
}

// ------------------------------------------------------------- frames

bool TitleState::acceptPressed() const {
  // ENTER, or START on any pad.
  const bool padStart = BkG::gamepads && BkG::gamepads->anyJustPressed(brindlekit::BkGamepadInputID::START);
  return justPressed(kKeyEnter) || padStart;
}

void TitleState::update(double elapsed) {
  // Set before MusicBeatState::update() runs, so that the base class works with this frame's music
  // time.
  if (BkG::sound && BkG::sound->music) Conductor::songPosition = BkG::sound->music->get_time();
  if (justPressed(kKeyF)) BkG::set_fullscreen(!BkG::get_fullscreen());
  const bool pressed = acceptPressed();
  // A press during the intro only schedules the skip, because skippedIntro is still false; it
  // takes another press afterwards to enter the menu.
  if (pressed && !transitioning && skippedIntro) accept();
  // On the first title, presses before startIntro() has run are ignored, as initialized is still
  // false.
  if (pressed && !skippedIntro && initialized) {
    rt::Ref<TitleState> self(this);
    rt::make<brindlekit::BkTimer>()->start(1.2, [self](brindlekit::BkTimer*) { self->skipIntro(); });
  }
  MusicBeatState::update(elapsed);
}

void TitleState::accept() {
  if (SaveValue::isTrue("flashing") && titleText) titleText->animation->play(std::string_view("press"));
  if (BkG::camera) BkG::camera->flash(0xFFFFFFFFu, 1);
  if (BkG::sound) BkG::sound->play(Paths::sound("confirmMenu"), 0.7);
  // Blocks further presses during the two seconds before requestVersion() runs.
  transitioning = true;
  MainMenuState::firstStart = true;
  rt::Ref<TitleState> self(this);
  rt::make<brindlekit::BkTimer>()->start(2, [self](brindlekit::BkTimer*) { self->requestVersion(); });
}

// The answer is not looked at: answer, failure or time-out all lead to the
// main menu. The request runs in the background, so frames go on meanwhile.
void TitleState::requestVersion() {
  const std::string address = versionAddress ? versionAddress() : "";
  if (address.empty() || !versionRequest) {
    openMainMenu();
    return;
  }
  rt::Ref<TitleState> self(this);
  versionRequest(address)
      .onComplete([self](const std::string&) { self->openMainMenu(); })
      .onError([self](const std::string& message) {
        // The timer below may have opened the menu already, in which case a late error is not
        // worth a trace.
        if (self->leaving_) return;
        RT_TRACE("error: " + message);
        self->openMainMenu();
      });
  // Covers a request that never answers. The extra half second lets the request's own time-out
  // report first.
  rt::make<brindlekit::BkTimer>()->start(VERSION_TIME_OUT + 0.5, [self](brindlekit::BkTimer*) {
    if (self->leaving_) return;
    RT_TRACE("error: the version request timed out");
    self->openMainMenu();
  });
}

void TitleState::openMainMenu() {
  // The answer, the error and the timer can each get here; the first one switches and the others
  // return.
  if (leaving_) return;
  leaving_ = true;
  BkG::switchState(rt::make<MainMenuState>());
}

void TitleState::destroy() {
  // Late answers of the version request find the screen left.
  leaving_ = true;
  MusicBeatState::destroy();
}

// ------------------------------------------------------------- intro

void TitleState::beatHit() {
  MusicBeatState::beatHit();
  // Beats can arrive before startIntro() has made the sprites, hence the null checks here and in
  // the cases below.
  if (logoBl) logoBl->animation->play(std::string_view("bump"));
  switch (curBeat) {
    case 1:
      createCoolText({"tallowjet", "corvelline", "mossbright", "grimwheel"});
      break;
    case 3:
      addMoreText("present");
      break;
    case 4:
      deleteCoolText();
      break;
    case 5:
      if (Main::watermarks) RT_TRACE("okay cool");
      createHIGHCoolText("BOUGHT TO YOU BY");
      break;
    case 6:
      createStupidPositionText("THESE CLOWNS");
      if (theCrew) theCrew->set_visible(true);
      break;
    case 8:
      deleteCoolText();
      if (theCrew) theCrew->set_visible(false);
      break;
    case 9:
      // A line of the intro text may have one part or none, so both halves fall back to an empty
      // string.
      createCoolText({curWacky.empty() ? std::string() : curWacky[0]});
      break;
    case 11:
      addMoreText(curWacky.size() > 1 ? curWacky[1] : std::string());
      break;
    case 12:
      deleteCoolText();
      break;
    case 13:
      // Beat 12 has emptied the list, so the three title words stack at offsets 200, 260 and 320.
      addMoreText("Beatwick");
      break;
    case 14:
      addMoreText("VS");
      break;
    case 15:
      addMoreText("PELLO");
      break;
    case 16:
      skipIntro();
      break;
    default:
      break;
  }
}

// Rows are 60 pixels apart: base 200 with index 4, as for "present" at beat 3, gives 440. Each
// line goes into both groups, which deleteCoolText() relies on. Before startIntro() has made the
// groups, the text is dropped.
void TitleState::addIntroLine(const std::string& text, double base, int32_t index) {
  if (!credGroup || !textGroup) return;
  auto line = rt::make<Alphabet>(0, 0, text, true, false);
  line->screenCenter(brindlekit::BkAxes::X);
  line->set_y(line->y + base + 60 * index);
  credGroup->add(line);
  textGroup->add(line);
}

void TitleState::createCoolText(const std::vector<std::string>& textArray) {
  const int32_t count = static_cast<int32_t>(textArray.size());
  // Counts from 0 and not from the lines already shown, so the list should be empty when this is
  // called, as it is at beats 1 and 9.
  for (int32_t i = 0; i < count; ++i) addIntroLine(textArray[i], 200, i);
}

void TitleState::addMoreText(const std::string& text) { addIntroLine(text, 200, textGroup ? textGroup->length : 0); }

void TitleState::createHIGHCoolText(const std::string& text) { addIntroLine(text, 70, textGroup ? textGroup->length : 0); }

void TitleState::createStupidPositionText(const std::string& text) {
  // At beat 6 one line is already there, so this one gets 85 + 60 = 145, below the line at 70.
  addIntroLine(text, 85, textGroup ? textGroup->length : 0);
}

void TitleState::deleteCoolText() {
  if (!credGroup || !textGroup) return;
  // Takes the first line until none is left; the loop ends because each removal shortens
  // textGroup.
  while (textGroup->length > 0) {
    // This reference keeps the line alive through both removals, so that destroy() can still be
    // called on it.
    rt::Ref<brindlekit::BkBasic> first(textGroup->at(0));
    // An empty slot could not be removed, and the loop would never end.
    if (!first) break;
    credGroup->remove(first, true);
    textGroup->remove(first, true);
    if (first) first->destroy();
  }
}

}  // namespace beatwick
