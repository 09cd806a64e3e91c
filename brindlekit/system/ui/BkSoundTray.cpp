/*
 * Builds the tray hidden, then drives it as a small timed animation. Showing it resets the timer
 * and position and lights the bars from the sound front end's volume; each update first uses up
 * the timer, then moves the tray upwards until it is out of view, hides it and writes the
 * preferences. Either the owner calls update, or the tray does so itself once it follows the
 * game's frames.
 */
#include "brindlekit/system/ui/BkSoundTray.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "display/BitmapData.h"
#include "display/Stage.h"
#include "display/text/TextField.h"
#include "display/text/TextFormat.h"
#include "runtime/AnonObject.h"

namespace brindlekit {

namespace {

constexpr int kBackgroundHeight = 30;
constexpr double kTextY = 16;
constexpr int kBarCount = 10;

}  // namespace

BkSoundTray::BkSoundTray() {
  setVisible(false);
  setScaleX(_defaultScale);
  setScaleY(_defaultScale);

  auto background = rt::make<display::Bitmap>(rt::make<display::BitmapData>(_width, kBackgroundHeight, true, 0x7F000000));
  screenCenter();
  addChild(background);

  auto text = rt::make<display::TextField>();
  text->setWidth(_width);
  text->setHeight(kBackgroundHeight);
  text->setMultiline(true);
  text->setWordWrap(true);
  text->selectable = false;
  display::TextFormat format(BkAssets::FONT_DEFAULT, 10, 0xFFFFFF);
  format.align = display::TextFormatAlign::Center;
  text->setDefaultTextFormat(format);
  addChild(text);
  text->setText("VOLUME");
  text->setY(kTextY);

  double barX = 10;
  double barY = 14;
  // Bar k is k pixels tall and starts at y = 15 - k, so all bars end on the same line at 15, while
  // x runs from 10 to 64.
  for (int k = 1; k <= kBarCount; ++k) {
    auto bar = rt::make<display::Bitmap>(rt::make<display::BitmapData>(4, k, false, 0xFFFFFFFF));
    bar->setX(barX);
    bar->setY(barY);
    addChild(bar);
    _bars.push_back(bar);
    barX += 6;
    barY -= 1;
  }
  // Parks the tray just above the top edge: (16 + 30) * 2 = 92, so y is -92.
  setY(-displayHeight());
  setVisible(false);
}

double BkSoundTray::displayHeight() const {
  // The text field reaches lowest: it starts at kTextY and is as tall as
  // the background.
  return (kTextY + kBackgroundHeight) * scaleY();
}

int32_t BkSoundTray::litBars() const {
  const SoundFrontEnd* sound = BkG::sound.get();
  if (!sound || sound->muted) return 0;
  // Rounding to the nearest tenth absorbs the error of repeated 0.1 steps: 0.7999999999999999
  // still lights 8 bars.
  return static_cast<int32_t>(std::floor(sound->volume * 10 + 0.5));
}

void BkSoundTray::screenCenter() {
  setScaleX(_defaultScale);
  setScaleY(_defaultScale);
  const display::Stage* stage = BkG::get_stage();
  const double stageWidth = stage ? stage->stageWidth() : BkG::width;
  const double gameX = BkG::game ? BkG::game->x() : 0;
  // The tray is the game's child, so the game's own x is taken off: with an 800-pixel stage and
  // the game at 100, x is (800 - 160) * 0.5 - 100 = 220.
  setX((stageWidth - _width * _defaultScale) * 0.5 - gameX);
}

void BkSoundTray::followGameFrames() {
  // A second listener would run update twice per frame, halving the display time.
  if (_followsGame) return;
  _followsGame = true;
  // The stage sends "enterFrame" to parents before children, so the game has
  // measured this frame's milliseconds when the tray hears it.
  addEventListener(display::Event::ENTER_FRAME, [this](display::Event&) {
    if (active && BkG::game) update(BkG::game->_elapsedMS);
  });
}

void BkSoundTray::show(bool silent) {
  if (_followsGame) screenCenter();
  if (!silent && BkG::sound) {
    if (auto beep = SoundFrontEnd::cache(BEEP_ASSET)) {
      if (auto sound = BkG::sound->load(beep)) sound->play();
    }
  }
  _timer = 1;
  setY(0);
  setVisible(true);
  active = true;
  const int32_t lit = litBars();
  for (size_t i = 0; i < _bars.size(); ++i) _bars[i]->setAlpha(static_cast<int32_t>(i) < lit ? 1.0 : 0.5);
}

void BkSoundTray::update(double ms) {
  if (_timer > 0) {
    _timer -= ms / 1000;
    return;
  }
  const double hiddenY = -displayHeight();
  // Already out of view: returning here keeps later updates from saving again.
  if (y() <= hiddenY) return;
  // Moves two game heights per second: at height 480, a 16 ms frame moves it 15.36 pixels.
  setY(y() - (ms / 1000) * BkG::height * 2);
  if (y() > hiddenY) return;
  setVisible(false);
  active = false;
  savePreferences();
}

void BkSoundTray::savePreferences() {
  if (!BkG::save || !BkG::save->data || !BkG::sound) return;
  BkG::save->data->set("mute", BkG::sound->muted);
  BkG::save->data->set("volume", BkG::sound->volume);
  BkG::save->flush();
}

}  // namespace brindlekit
