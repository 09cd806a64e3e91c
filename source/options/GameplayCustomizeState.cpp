/*
 * Builds a mock stage in create(), then lets update() move the rating picture over it and store
 * where it ends up. The picture and the strum line are drawn on camHUD, whose zoom is kept apart
 * from the stage camera's, so the cursor is read in camHUD's view as well. placeRating() writes
 * the three saved values but neither moves the picture nor flushes the save; its callers see to
 * that. beatHit() pushes both zooms up a little and update() lets them sink back.
 */
#include "source/options/GameplayCustomizeState.h"

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyList.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Trace.h"
#include "source/menus/FieldTween.h"
#include "source/menus/MenuSound.h"
#include "source/online/DiscordClient.h"
#include "source/options/OptionsMenu.h"
#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

namespace {

constexpr double kLaneWidth = 112;  // one note lane

// The atlas name prefixes for one lane's resting, pressed and confirmed animations.
struct Lane {
  const char* staticPrefix;
  const char* pressPrefix;
  const char* confirmPrefix;
};
// The index is the lane number, left to right; generateStaticArrows() also stores it as the
// arrow's ID, so the order here must stay left, down, up, right.
constexpr Lane kLanes[] = {
    {"arrowLEFT", "left press", "left confirm"},
    {"arrowDOWN", "down press", "down confirm"},
    {"arrowUP", "up press", "up confirm"},
    {"arrowRIGHT", "right press", "right confirm"},
};

rt::Ref<BkSprite> image(double x, double y, const std::string& key, const std::optional<std::string>& library) {
  auto sprite = rt::make<BkSprite>(x, y);
  sprite->loadGraphic(Paths::image(key, library));
  return sprite;
}

brindlekit::BkCameraListRef only(const rt::Ref<brindlekit::BkCamera>& camera) {
  return std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{camera});
}

}  // namespace

// The default place depends on the game size at construction: at 1280 by 720 it is 704 - 135 = 569
// across and 360 - 50 = 310 down.
GameplayCustomizeState::GameplayCustomizeState()
    : MusicBeatState(), defaultX(BkG::width * 0.55 - 135), defaultY(BkG::height * 0.5 - 50) {}

void GameplayCustomizeState::create() {
  DiscordClient::changePresence("Customizing Gameplay", std::nullopt);
  sick = image(0, 0, "sick", "shared");
  sick->scrollFactor->set(0, 0);
  buildStage();

  Conductor::changeBPM(102);
  persistentUpdate = true;
  MusicBeatState::create();

  camHUD = rt::make<brindlekit::BkCamera>();
  // Clears the alpha byte and keeps the colour bytes, so the overlay camera's background does not
  // cover the stage beneath it.
  camHUD->bgColor &= 0x00FFFFFFu;
  BkG::cameras->add(camHUD);

  background->scrollFactor->set(0.9, 0.9);
  curt->scrollFactor->set(0.9, 0.9);
  front->scrollFactor->set(0.9, 0.9);
  add(background);
  add(front);
  add(curt);

  auto camFollow = rt::make<brindlekit::BkObject>(0, 0, 1, 1);
  tolp = rt::make<Character>(100, 100, "tolp");
  zov = rt::make<Zovrel>(770, 450, "zov");
  rt::Ref<brindlekit::BkPoint> camPos = tolp->getGraphicMidpoint();
  // The view centres on a point 400 pixels to the right of tolp's middle, which brings zov into
  // the picture too. The coordinates are read before put() gives the point back; camPos must not
  // be used after that.
  camFollow->setPosition(camPos->x() + 400, camPos->y());
  camPos->put();
  add(zov);
  add(tolp);
  add(sick);
  add(camFollow);

  BkG::camera->follow(camFollow, brindlekit::BkCameraFollowStyle::LOCKON, 0.01);
  BkG::camera->set_zoom(0.9);
  BkG::camera->focusOn(camFollow->getPosition());

  // Needs both sick and camHUD, since it assigns the picture to that camera.
  buildStrumLine();
  buildHelpLine();

  // Without a custom place the defaults are stored first, so the next line can read the position
  // from the save data in either case. This also replaces an older default that was worked out for
  // another game size.
  if (!SaveValue::isTrue("changedHit")) placeRating(defaultX, defaultY, false);
  sick->setPosition(SaveValue::number("changedHitX"), SaveValue::number("changedHitY"));
  if (BkG::mouse) BkG::mouse->set_visible(true);
}

void GameplayCustomizeState::buildStage() {
  background = image(-600, -200, "stageback", "shared");
  curt = image(-500, -300, "stagecurtains", "shared");
  front = image(-650, 600, "stagefront", "shared");
}

// Sets the height that both rows of arrows copy, so the line must have its final y before
// generateStaticArrows() runs.
void GameplayCustomizeState::buildStrumLine() {
  strumLine = rt::make<BkSprite>(0, SaveValue::number("strumline"));
  strumLine->makeGraphic(BkG::width, 14);
  strumLine->scrollFactor->set(0, 0);
  strumLine->set_alpha(0.4);
  add(strumLine);
  // Downscroll overrides the saved height: on a 720 pixel high game the line sits at 555.
  if (SaveValue::isTrue("downscroll")) strumLine->set_y(BkG::height - 165);

  strumLineNotes = rt::make<brindlekit::BkTypedGroup<BkSprite>>();
  add(strumLineNotes);
  playerStrums = rt::make<brindlekit::BkTypedGroup<BkSprite>>();

  sick->set_cameras(only(camHUD));
  strumLine->set_cameras(only(camHUD));
  playerStrums->set_cameras(only(camHUD));
  generateStaticArrows(0);
  generateStaticArrows(1);
}

void GameplayCustomizeState::buildHelpLine() {
  // Text and backing both start 40 pixels under the bottom edge and are tweened up together until
  // their tops are 18 pixels above it.
  const double below = BkG::height + 40;
  text = rt::make<brindlekit::BkText>(5, below, 0, "Drag around gameplay elements, R to reset, Escape to go back.", 12);
  text->scrollFactor->set(0, 0);
  text->setFormat("VCR OSD Mono", 16, 0xFFFFFFFF, "left", brindlekit::BkTextBorderStyle::OUTLINE, 0xFF000000);
  blackBorder = rt::make<BkSprite>(-30, below);
  // The backing is made far larger than the text, so it still reaches past the left, right and
  // bottom of the line while the elastic tween overshoots.
  blackBorder->makeGraphic(static_cast<int32_t>(text->get_width() + 900), static_cast<int32_t>(text->get_height() + 600),
                           0xFF000000);
  blackBorder->set_alpha(0.5);
  add(blackBorder);
  add(text);
  FieldTween::to(rt::Dynamic(text), {{"y", BkG::height - 18.0}}, 2, &brindlekit::BkEase::elasticInOut);
  FieldTween::to(rt::Dynamic(blackBorder), {{"y", BkG::height - 18.0}}, 2, &brindlekit::BkEase::elasticInOut);
}

// Adds one row of four arrows: player 0 is the left half of the screen, player 1 the right half.
// An arrow ends at x = 112 * lane + 50, plus half the game width for player 1; lane 2 of player 1
// on a 1280 pixel wide game is at 224 + 50 + 640 = 914.
void GameplayCustomizeState::generateStaticArrows(int player) {
  for (int lane = 0; lane < 4; ++lane) {
    auto arrow = rt::make<BkSprite>(0, strumLine->y);
    if (auto frames = Paths::getSparrowAtlas("NOTE_assets", "shared")) arrow->set_frames(frames);
    arrow->animation->addByPrefix("green", "arrowUP");
    arrow->animation->addByPrefix("blue", "arrowDOWN");
    arrow->animation->addByPrefix("purple", "arrowLEFT");
    arrow->animation->addByPrefix("red", "arrowRIGHT");
    arrow->set_antialiasing(true);
    // The width is 70 percent of the frame, cut to whole pixels: a 157 pixel frame gives 109. It
    // reads frameWidth, so the frames must be set before this.
    arrow->setGraphicSize(static_cast<int32_t>(arrow->frameWidth * 0.7));
    const Lane& names = kLanes[lane];
    arrow->set_x(arrow->x + kLaneWidth * lane);
    arrow->animation->addByPrefix("static", names.staticPrefix);
    arrow->animation->addByPrefix("pressed", names.pressPrefix, 24, false);
    arrow->animation->addByPrefix("confirm", names.confirmPrefix, 24, false);
    arrow->updateHitbox();
    arrow->scrollFactor->set(0, 0);
    arrow->ID = lane;
    // The right-hand arrows are in both groups as the same objects, so a change made through one
    // group shows in the other.
    if (player == 1) playerStrums->add(arrow);
    arrow->animation->play(std::string_view("static"));
    arrow->set_x(arrow->x + 50 + BkG::width / 2.0 * player);
    strumLineNotes->add(arrow);
  }
}

// The picture is pinned to the overlay camera, so the test is made in that
// camera's view, whatever the zoom and scroll of the stage's camera.
bool GameplayCustomizeState::mouseOverRating() const {
  // With no mouse nothing can be picked up, which is what keeps dragging_ false and lets update()
  // use the mouse unchecked while dragging.
  if (!BkG::mouse) return false;
  rt::Ref<brindlekit::BkPoint> mouse = BkG::mouse->getScreenPosition(camHUD.get());
  const double x = mouse->x();
  const double y = mouse->y();
  mouse->put();
  // The left and top edges count as inside, the right and bottom ones do not: a picture at x 569
  // that is 400 wide is hit from 569 up to, but not including, 969.
  return x >= sick->x && x < sick->x + sick->get_width() && y >= sick->y && y < sick->y + sick->get_height();
}

// Records a place in the save data. With custom false, the next create() works out and stores the
// default again instead of keeping these numbers.
void GameplayCustomizeState::placeRating(double x, double y, bool custom) {
  auto& data = VestoEngineData::data();
  data.set("changedHitX", x);
  data.set("changedHitY", y);
  data.set("changedHit", custom);
}

void GameplayCustomizeState::update(double elapsed) {
  // Taken from the music before the base update, so that the base class works with this frame's
  // song time.
  if (BkG::sound && BkG::sound->music) Conductor::songPosition = BkG::sound->music->get_time();
  MusicBeatState::update(elapsed);

  // Each update keeps 95 percent of the distance to the resting zoom, 0.9 for the stage and 1 for
  // the overlay. After a beat the stage goes from 0.915 to 0.91425. The step is per update and
  // does not use elapsed.
  BkG::camera->set_zoom(0.9 + (BkG::camera->zoom - 0.9) * 0.95);
  camHUD->set_zoom(1 + (camHUD->zoom - 1) * 0.95);

  // A press on the picture picks it up; it then follows the cursor (held at
  // the middle of its bottom edge) until the button is let go, where it is
  // dropped and stored.
  if (BkG::mouse && BkG::mouse->get_justPressed() && mouseOverRating()) dragging_ = true;
  // The cursor holds the middle of the bottom edge: with the cursor at 600, 400 and a picture of
  // 400 by 150, the top left corner goes to 400, 250.
  if (dragging_ && BkG::mouse->get_pressed()) {
    rt::Ref<brindlekit::BkPoint> mouse = BkG::mouse->getScreenPosition(camHUD.get());
    sick->setPosition(mouse->x() - sick->get_width() / 2, mouse->y() - sick->get_height());
    mouse->put();
  }
  playerStrums->forEach([this](BkSprite* arrow) { arrow->set_y(strumLine->y); });
  strumLineNotes->forEach([this](BkSprite* arrow) { arrow->set_y(strumLine->y); });

  // On the frame of release the block above is skipped, so what is stored is the place from the
  // last frame the button was held.
  if (dragging_ && !BkG::mouse->get_pressed()) {
    dragging_ = false;
    placeRating(sick->x, sick->y, true);
    if (BkG::save) BkG::save->flush();
  }
  // The picture is moved here as well because placeRating() only writes the saved values.
  if (BkG::keys && BkG::keys->justPressed->get_R()) {
    sick->setPosition(defaultX, defaultY);
    placeRating(defaultX, defaultY, false);
    if (BkG::save) BkG::save->flush();
  }
  rt::Ref<Controls> controls = get_controls();
  if (controls && controls->BACK()) {
    if (BkG::mouse) BkG::mouse->set_visible(false);
    MenuSound::play("cancelMenu");
    // Also writes out the defaults that create() may have stored, which are not flushed there.
    if (BkG::save) BkG::save->flush();
    BkG::switchState(rt::make<OptionsMenu>());
  }
}

void GameplayCustomizeState::beatHit() {
  MusicBeatState::beatHit();
  zov->playAnim("idle");
  tolp->dance();
  // Adds to the current zoom instead of setting it, so a beat that comes before the last one has
  // faded starts from the higher value.
  BkG::camera->set_zoom(BkG::camera->zoom + 0.015);
  camHUD->set_zoom(camHUD->zoom + 0.01);
  RT_TRACE("beat");
}

}  // namespace beatwick
