/*
 * Creates the HUD's sprites, bars and texts, adds them to the play and stores them in its fields
 * for later use. The health bar comes before the texts and icons, because both take their
 * positions from it. The two bars are bound by field name to values of the play, "health" and
 * "songPositionBar", so renaming either there means changing the string here. Downscroll swaps the
 * vertical places of the bars.
 */
#include "source/play/PlayHud.h"

#include "brindlekit/BkAxes.h"
#include "brindlekit/BkG.h"
#include "brindlekit/math/BkPoint.h"
#include "source/play/PlayState.h"
#include "source/shell/Main.h"
#include "source/shell/Paths.h"
#include "source/shell/RequiredImage.h"
#include "source/shell/Version.h"
#include "source/stage/HealthIcon.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkText;
using brindlekit::BkTextBorderStyle;

namespace {

// The usual size of the bar's frame, which a missing picture is replaced by.
constexpr int32_t kBarWidth = 601;
constexpr int32_t kBarHeight = 19;

// The look every HUD text shares: the HUD font in white with a black outline.
void formatHudText(BkText& text, int32_t size, const char* alignment) {
  text.setFormat(std::string(PlayHud::kFont), size, 0xFFFFFFFFu, std::string(alignment), BkTextBorderStyle::OUTLINE,
                 0xFF000000u);
  text.scrollFactor->set(0, 0);
}

}  // namespace

std::string PlayHud::difficultyWord(int difficulty) {
  return difficulty == 2 ? "Hard" : difficulty == 1 ? "Normal" : "Easy";
}

void PlayHud::build(PlayState& play) {
  // The 90000 is a provisional length, used until the song start rebuilds the bar with the real
  // one.
  if (play.settings().songPosition) buildSongPosition(play, 90000);
  buildHealthBar(play);
  buildTexts(play);
  buildIcons(play);
  // Over the icons: they hang below the bar across the score line, and an
  // opponent's face that reaches the bottom of its cell (Duv's hair) would
  // hide part of it.
  play.add(play.scoreTxt);
}

// Every call makes and adds a new set and removes nothing, so taking out an earlier set is up to
// the caller. It also puts its pieces on the HUD camera itself, which the other builders here do
// not.
void PlayHud::buildSongPosition(PlayState& play, double barMax) {
  const bool down = play.settings().downscroll;
  auto hud = std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{play.camHUD});

  auto background = rt::make<brindlekit::BkSprite>(0, 10);
  RequiredImage::load(*background, Paths::image("healthBar"), kBarWidth, kBarHeight);
  // Moved before the bar and title are made, since both copy the background's position. On a
  // screen 720 high this gives 648 + 45 = 693 instead of 10.
  if (down) background->set_y(BkG::height * 0.9 + 45);
  background->screenCenter(brindlekit::BkAxes::X);
  background->scrollFactor->set(0, 0);
  play.add(background);
  PlayState::songPosBG = background;

  // Inset by 4 pixels on each side, so the frame stays visible: a 601 by 19 background holds a bar
  // of 593 by 11.
  auto bar = rt::make<brindlekit::BkBar>(background->x + 4, background->y + 4, brindlekit::BkBarFillDirection::LEFT_TO_RIGHT,
                                         static_cast<int32_t>(background->width - 8),
                                         static_cast<int32_t>(background->height - 8), rt::Ref<rt::Object>(&play),
                                         "songPositionBar", 0, barMax);
  bar->set_numDivisions(1000);  // a tenth of a percent: the fill moves smoothly, not in 1 % jumps
  bar->scrollFactor->set(0, 0);
  bar->createFilledBar(0xFF808080u, 0xFF00FF00u);
  play.add(bar);
  PlayState::songPosBar = bar;

  auto title = rt::make<BkText>(background->x + background->width / 2 - 20, background->y, 0,
                                PlayState::SONG ? PlayState::SONG->song : std::string(), 16);
  if (down) title->set_y(title->y - 3);
  formatHudText(*title, 16, "right");
  play.add(title);
  play.songName = title;

  background->set_cameras(hud);
  bar->set_cameras(hud);
  title->set_cameras(hud);
}

// On a screen 720 high the background sits at 648, or at 50 in downscroll. The bar fills from the
// right over the range 0 to 2, so a health of 1 fills half of it.
void PlayHud::buildHealthBar(PlayState& play) {
  auto background = rt::make<brindlekit::BkSprite>(0, BkG::height * 0.9);
  RequiredImage::load(*background, Paths::image("healthBar"), kBarWidth, kBarHeight);
  if (play.settings().downscroll) background->set_y(50);
  background->screenCenter(brindlekit::BkAxes::X);
  background->scrollFactor->set(0, 0);
  play.add(background);
  play.healthBarBG = background;

  auto bar = rt::make<brindlekit::BkBar>(background->x + 4, background->y + 4, brindlekit::BkBarFillDirection::RIGHT_TO_LEFT,
                                         static_cast<int32_t>(background->width - 8),
                                         static_cast<int32_t>(background->height - 8), rt::Ref<rt::Object>(&play),
                                         "health", 0, 2);
  bar->scrollFactor->set(0, 0);
  bar->createFilledBar(0xFFFF0000u, 0xFF66FF33u);
  play.add(bar);
  play.healthBar = bar;
}

void PlayHud::buildTexts(PlayState& play) {
  const PlaySettings& settings = play.settings();
  const auto& background = play.healthBarBG;
  const std::string songTitle = PlayState::SONG ? PlayState::SONG->song : std::string();

  std::string engineLine = songTitle + " " + difficultyWord(PlayState::storyDifficulty);
  if (Main::watermarks) engineLine += std::string(" - VE ") + kEngineVersion;
  auto watermark = rt::make<BkText>(4, background->y + 50, 0, engineLine, 16);
  formatHudText(*watermark, 16, "right");
  play.add(watermark);
  if (settings.downscroll) watermark->set_y(BkG::height * 0.9 + 45);
  play.vestoEngineWatermark = watermark;

  // The later cases override the earlier ones. On a screen 1280 wide the line starts at 405, at
  // the bar's middle (640) without the accuracy display, and at 620 under bot play whatever the
  // accuracy setting. It is not added here; `build` does that after the icons.
  auto score = rt::make<BkText>(BkG::width / 2.0 - 235, background->y + 50, 0, std::string(), 20);
  if (!settings.accuracyDisplay) score->set_x(background->x + background->width / 2);
  if (settings.botplay) score->set_x(BkG::width / 2.0 - 20);
  formatHudText(*score, 16, "center");
  // It changes with every hit: its outline is composited off the frame.
  score->paintInBackground = true;
  play.scoreTxt = score;

  const double labelX = background->x + background->width / 2 - 75;
  // The labels go on the inner side of the health bar: 100 above it when it is at the bottom, 100
  // below it when it is at the top.
  const double labelY = background->y + (settings.downscroll ? 100 : -100);
  auto replay = rt::make<BkText>(labelX, labelY, 0, std::string("REPLAY"), 20);
  formatHudText(*replay, 42, "right");
  play.replayTxt = replay;
  // Both labels are always made and stored, but at most one is added: a replay shows "REPLAY" even
  // when bot play is on.
  if (PlayState::loadRep) play.add(replay);

  auto bot = rt::make<BkText>(labelX, labelY, 0, std::string("BOTPLAY"), 20);
  formatHudText(*bot, 42, "right");
  play.botPlayState = bot;
  if (settings.botplay && !PlayState::loadRep) play.add(bot);
}

// Each icon is centred vertically on the bar's top edge: with the bar at 652, an icon 150 high
// gets y = 577. Only y is set here. Without a chart the icons are made with no character name.
void PlayHud::buildIcons(PlayState& play) {
  const auto& song = PlayState::SONG;
  play.iconP1 = rt::make<HealthIcon>(song ? song->player1 : std::nullopt, true);
  play.iconP1->set_y(play.healthBar->y - play.iconP1->height / 2);
  play.add(play.iconP1);
  play.iconP2 = rt::make<HealthIcon>(song ? song->player2 : std::nullopt, false);
  play.iconP2->set_y(play.healthBar->y - play.iconP2->height / 2);
  play.add(play.iconP2);
}

}  // namespace beatwick
