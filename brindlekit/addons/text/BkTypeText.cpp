/*
 * Types and erases a text by moving one number, _length, up and down through _finalText. start()
 * and erase() only set flags and options; update() collects time in _timer, lets advance() turn it
 * into steps, and redraws prefix plus the first _length bytes when that differs from the present
 * text. Finishing calls onComplete(), which can lead on to erasing, at once or after a wait, and
 * then onErased().
 */
#include "brindlekit/addons/text/BkTypeText.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/text/TypeSound.h"
#include "brindlekit/addons/text/WrapBreaks.h"
#include "brindlekit/input/BkKeyManager.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/text/TextField.h"

namespace brindlekit {

// Shared by all instances and refilled in each update(), so its content lasts only until the next
// one updates.
std::string BkTypeText::helperString;

namespace {
int32_t textLength(const std::string& text) { return static_cast<int32_t>(text.size()); }
}  // namespace

BkTypeText::BkTypeText(double x, double y, double width, const std::string& text, int32_t size, bool embeddedFont)
    : BkText(x, y, width, std::string(), size, embeddedFont), initialText_(text) {}

void BkTypeText::construct() {
  BkText::construct();
  _finalText = initialText_;
}

// Without forceRestart typing goes on from the present _length, for instance midway through an
// erase. A missing delay or key list keeps the old one, but the callback is replaced on each call,
// so leaving it out clears it.
void BkTypeText::start(std::optional<double> newDelay, bool forceRestart, bool newAutoErase,
                       std::optional<std::vector<int32_t>> keys, std::function<void()> callback) {
  if (newDelay) delay = *newDelay;
  _typing = true;
  _erasing = paused = _waiting = false;
  if (forceRestart) {
    set_text("");
    _length = 0;
  }
  autoErase = newAutoErase;
  if (keys) skipKeys = std::move(*keys);
  completeCallback = std::move(callback);
  insertBreakLines();
  if (useDefaultSound) loadDefaultSound();
}

void BkTypeText::erase(std::optional<double> newDelay, bool forceRestart, std::optional<std::vector<int32_t>> keys,
                       std::function<void()> callback) {
  _erasing = true;
  _typing = paused = _waiting = false;
  if (newDelay) eraseDelay = *newDelay;
  if (forceRestart) {
    _length = textLength(_finalText);
    set_text(_finalText);
  }
  if (keys) skipKeys = std::move(*keys);
  eraseCallback = std::move(callback);
  if (useDefaultSound) loadDefaultSound();
}

void BkTypeText::resetText(const std::string& newText) {
  set_text("");
  _finalText = newText;
  _typing = _erasing = paused = _waiting = false;
  _length = 0;
}

void BkTypeText::setTypingVariation(double amount, bool on) {
  _typingVariation = on;
  _typeVarPercent = std::clamp(amount, 0.0, 1.0);
}

void BkTypeText::skip() {
  if (_erasing || _waiting) {
    _length = 0;
    _waiting = false;
  } else if (_typing) {
    // Only the count jumps; update() then draws the full text and ends the typing as usual.
    _length = textLength(_finalText);
  }
}

void BkTypeText::insertBreakLines() {
  const std::string remembered = text;
  // WrapBreaks reads line positions from the field's layout, so the field must briefly hold the
  // full text. Each break replaces one space, so _length stays valid.
  set_text(prefix + _finalText);
  _finalText = WrapBreaks::harden(*textField, prefix, _finalText);
  set_text(remembered);
}

void BkTypeText::loadDefaultSound() {
  // Once per text: starting again reuses the loaded click.
  if (_sound || !BkG::sound) return;
  _sound = BkG::sound->load(TypeSound::create(), 1, false, nullptr, false, false);
}

BkText& BkTypeText::applyMarkup(const std::string& input, const std::vector<rt::Ref<BkTextFormatMarkerPair>>& rules) {
  BkText::applyMarkup(input, rules);
  resetText(text);
  return *this;
}

bool BkTypeText::skipKeyPressed() const {
  return !skipKeys.empty() && BkG::keys && BkG::keys->anyJustPressed(skipKeys);
}

void BkTypeText::playStepSound() {
  if (!sounds.empty() && !useDefaultSound) {
    if (!finishSounds) {
      for (auto& sound : sounds) sound->stop();
    }
    rt::Ref<BkSound> picked = sounds[static_cast<size_t>(BkG::random->int_(0, static_cast<int32_t>(sounds.size()) - 1))];
    picked->play(!finishSounds);
  } else if (useDefaultSound && _sound) {
    _sound->play(!finishSounds);
  }
}

void BkTypeText::advance() {
  const int32_t full = textLength(_finalText);
  bool stepped = false;
  // A slow frame can take several steps: with delay 0.05 and _timer 0.12, _length grows by 2 and
  // fmod() below keeps 0.02 for the next one.
  if (_typing && _timer >= delay) {
    // No delay: everything at once.
    _length = delay > 0 ? std::min(full, _length + static_cast<int32_t>(_timer / delay)) : full;
    stepped = true;
  }
  if (_erasing && _timer >= eraseDelay) {
    _length = eraseDelay > 0 ? std::max(0, _length - static_cast<int32_t>(_timer / eraseDelay)) : 0;
    stepped = true;
  }
  if (!stepped) return;
  if (_typingVariation) {
    const double d = _typing ? delay : eraseDelay;
    // Delay 0.05 and _typeVarPercent 0.5 give a start between -0.0125 and 0.0125, so the next step
    // is due after 0.0375 to 0.0625 s.
    _timer = BkG::random->float_(-d * _typeVarPercent / 2, d * _typeVarPercent / 2);
  } else {
    _timer = delay > 0 ? std::fmod(_timer, delay) : 0;
  }
  playStepSound();
}

// The cursor is hidden in the first half of each blink period: with cursorBlinkSpeed 0.5 it
// appears once _cursorTimer passes 0.25.
void BkTypeText::showCursorIn(std::string& shown, double elapsed) {
  _cursorTimer += elapsed;
  const std::string whole = prefix + _finalText;
  const size_t next = shown.size();
  const bool beforeBreak = next < whole.size() && whole[next] == '\n';
  if (_cursorTimer > cursorBlinkSpeed / 2 && !beforeBreak && !cursorCharacter.empty()) shown += cursorCharacter[0];
  if (_cursorTimer > cursorBlinkSpeed) _cursorTimer = 0;
}

void BkTypeText::update(double elapsed) {
  if (skipKeyPressed()) skip();
  if (_waiting && !paused) {
    _waitTimer -= elapsed;
    if (_waitTimer <= 0) {
      _waiting = false;
      _erasing = true;
    }
  }
  if (!paused) {
    if (_length < textLength(_finalText) && _typing) _timer += elapsed;
    if (_length > 0 && _erasing) _timer += elapsed;
  }
  if (_typing || _erasing) advance();
  helperString = prefix + _finalText.substr(0, static_cast<size_t>(std::max(0, _length)));
  if (showCursor) showCursorIn(helperString, elapsed);
  // A cursor blink also changes the text and leads in here; the flags cleared by onComplete() and
  // onErased() keep such a redraw from reporting the same end twice.
  if (helperString != text) {
    set_text(helperString);
    if (_length >= textLength(_finalText) && _typing && !_waiting && !_erasing) onComplete();
    if (_length == 0 && _erasing && !_typing && !_waiting) onErased();
  }
  BkText::update(elapsed);
}

void BkTypeText::onComplete() {
  _timer = 0;
  _typing = false;
  if (useDefaultSound) {
    if (_sound) _sound->stop();
  } else {
    for (auto& sound : sounds) sound->stop();
  }
  // Runs before autoErase and waitTime are read, so a callback can still change what happens next.
  if (completeCallback) completeCallback();
  if (autoErase) {
    if (waitTime <= 0) {
      _erasing = true;
    } else {
      _waitTimer = waitTime;
      _waiting = true;
    }
  }
}

void BkTypeText::onErased() {
  _timer = 0;
  // Cleared before the callback, so one that calls start() keeps the state start() sets.
  _erasing = false;
  if (eraseCallback) eraseCallback();
}

}  // namespace brindlekit
