/*
 * Runs the logo sequence as a chain of timers and tweens around a temporary change of engine
 * settings. create saves and overrides the settings, then starts one timer per logo part; each
 * tick advances _curPart, and the tick that draws the last part starts the fades. When the logo's
 * fade ends, onComplete restores the settings and switches state. The callbacks hold counted
 * references to the splash, so it outlives each pending one.
 */
#include "brindlekit/system/BkSplash.h"

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/BkKeyManager.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/misc/NumTween.h"
#include "brindlekit/util/BkTimer.h"
#include "display/Stage.h"
#include "display/text/TextFormat.h"

namespace brindlekit {

bool BkSplash::muted = false;

namespace {
constexpr double kFadeSeconds = 3.0;
constexpr double kLogoHalf = 50;
}  // namespace

void BkSplash::install() {
  BkGame::splashFactory = [] { return rt::Ref<BkState>(rt::make<BkSplash>()); };
}

void BkSplash::setKeyboardEnabled(bool enabled) {
  if (!BkG::inputs) return;
  for (const auto& manager : BkG::inputs->list) {
    if (auto* keys = dynamic_cast<BkKeyManager*>(manager.get())) keys->enabled = enabled;
  }
}

void BkSplash::create() {
  // Each setting is saved before it is overwritten, because onComplete writes the saved values
  // back. Without cameras, opaque black is saved.
  _cachedBgColor = BkG::cameras ? BkG::cameras->get_bgColor() : 0xFF000000u;
  if (BkG::cameras) BkG::cameras->set_bgColor(0xFF000000u);
  _cachedTimestep = BkG::fixedTimestep;
  BkG::fixedTimestep = false;
  _cachedAutoPause = BkG::autoPause;
  BkG::autoPause = false;
  setKeyboardEnabled(false);

  _times.assign(kTimes.begin(), kTimes.end());
  _colors.clear();
  for (int part = 0; part < BkAssets::LOGO_PARTS; ++part) _colors.push_back(BkAssets::logoPartColor(part));
  rt::Ref<BkSplash> self(this);
  // The timers all start now, each with its own delay from this moment, so they are not chained:
  // the first fires after 0.041 s and the last after 0.636 s.
  for (double time : _times) {
    rt::make<BkTimer>()->start(time, [self](BkTimer* timer) { self->timerCallback(timer); }, 1);
  }
  display::Stage* stage = BkG::get_stage();
  _sprite = rt::make<display::Sprite>();
  _text = rt::make<display::TextField>();
  _text->selectable = false;
  _text->embedFonts = true;
  showName(0xFFFFFF);
  if (stage) {
    stage->addChild(_sprite);
    stage->addChild(_text);
    onResize(stage->stageWidth(), stage->stageHeight());
  }
  if (!muted && BkG::sound) {
    if (rt::Ref<BkSound> jingle = BkG::sound->load(std::string("brindlekit/sounds/brindlekit.ogg"))) jingle->play();
  }
}

void BkSplash::showName(uint32_t rgb) {
  display::TextFormat format(BkAssets::FONT_DEFAULT, 16.0, rgb);
  format.align = display::TextFormatAlign::Center;
  _text->setDefaultTextFormat(format);
  _text->setText(kName);
}

void BkSplash::timerCallback(BkTimer*) {
  // destroy clears _sprite, so a timer that fires afterwards does nothing.
  if (!_sprite || _curPart >= BkAssets::LOGO_PARTS) return;
  drawPart(_curPart);
  showName(BkAssets::logoPartColor(_curPart));
  ++_curPart;
  if (_curPart < BkAssets::LOGO_PARTS) return;
  // The fades hold their own references, so they still have a target if destroy clears the members
  // first.
  rt::Ref<display::Sprite> sprite = _sprite;
  rt::Ref<display::TextField> text = _text;
  rt::Ref<BkSplash> self(this);
  TweenOptions fadeLogo;
  fadeLogo.ease = BkEase::quadOut;
  // Only the logo's fade carries the completion callback; with one on each fade the handover would
  // run twice.
  fadeLogo.onComplete = [self](BkTween* tween) { self->onComplete(tween); };
  BkTween::num(1, 0, kFadeSeconds, fadeLogo, [sprite](double alpha) { sprite->setAlpha(alpha); });
  TweenOptions fadeName;
  fadeName.ease = BkEase::quadOut;
  BkTween::num(1, 0, kFadeSeconds, fadeName, [text](double alpha) { text->setAlpha(alpha); });
}

void BkSplash::drawPart(int32_t index) {
  if (!_sprite || index < 0 || index >= BkAssets::LOGO_PARTS) return;
  // The engine's own logo, about its centre.
  BkAssets::drawLogoPart(*_sprite->graphics(), index, -kLogoHalf, -kLogoHalf);
}

void BkSplash::onComplete(BkTween*) {
  // The settings go back before switchState, so the next state is requested under the game's own
  // values.
  if (BkG::cameras) BkG::cameras->set_bgColor(_cachedBgColor);
  BkG::fixedTimestep = _cachedTimestep;
  BkG::autoPause = _cachedAutoPause;
  setKeyboardEnabled(true);
  // Both objects were added to the stage itself, so they are removed by hand. Without a stage they
  // have no parent.
  if (_sprite && _sprite->parent()) _sprite->parent()->removeChild(_sprite);
  if (_text && _text->parent()) _text->parent()->removeChild(_text);
  if (BkGame::splashNextState) BkG::switchState(BkGame::splashNextState());
  if (BkG::game) BkG::game->_gameJustStarted = true;
}

void BkSplash::onResize(int32_t width, int32_t height) {
  BkState::onResize(width, height);
  if (!_sprite || !_text) return;
  const double sx = BkG::game ? BkG::game->scaleX() : 1;
  const double sy = BkG::game ? BkG::game->scaleY() : 1;
  _sprite->setX(width * 0.5);
  _sprite->setY(height * 0.5 - 20 * sy);
  // Divided by the scale because setScaleX multiplies it again. At 800 by 600 and scale 2, the
  // width is 400 and shows as 800, the logo sits at y 260 and the name at y 420.
  _text->setWidth(width / sx);
  _text->setX(0);
  _text->setY(_sprite->y() + 80 * sy);
  _text->setScaleX(sx);
  _text->setScaleY(sy);
  _sprite->setScaleX(sx);
  _sprite->setScaleY(sy);
}

void BkSplash::destroy() {
  _sprite = nullptr;
  _text = nullptr;
  _times.clear();
  _colors.clear();
  BkState::destroy();
}

}  // namespace brindlekit
