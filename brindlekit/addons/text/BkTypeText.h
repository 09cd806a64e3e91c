#pragma once
// A text sprite that types its text one character at a time and can erase
// it again: optional blinking cursor, typing sounds, random pace, skip keys,
// waiting and erasing by itself after typing, and callbacks at the end of
// typing and of erasing.
//
// A delay of 0 or less shows the whole text at once (erasing likewise
// clears it at once) instead of dividing by it. The built-in typing sound is
// loaded once per text sprite, not on every start.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/system/BkSound.h"
#include "brindlekit/text/BkText.h"

namespace brindlekit {

class BkTypeText : public BkText {
 public:
  double delay = 0.05;
  double eraseDelay = 0.02;
  bool showCursor = false;
  std::string cursorCharacter = "|";
  double cursorBlinkSpeed = 0.5;
  std::string prefix;
  bool autoErase = false;
  double waitTime = 1.0;
  bool paused = false;
  std::vector<rt::Ref<BkSound>> sounds;
  bool useDefaultSound = false;
  bool finishSounds = false;
  std::vector<int32_t> skipKeys;
  std::function<void()> completeCallback;
  std::function<void()> eraseCallback;
  std::string _finalText;
  double _timer = 0;
  double _waitTimer = 0;
  int32_t _length = 0;
  bool _typing = false;
  bool _erasing = false;
  bool _waiting = false;
  double _cursorTimer = 0;
  bool _typingVariation = false;
  double _typeVarPercent = 0.5;
  rt::Ref<BkSound> _sound;

  static std::string helperString;

  BkTypeText(double x, double y, double width, const std::string& text, int32_t size = 8, bool embeddedFont = true);
  void construct() override;
  // Access by name: every field, helperString, the typing operations and
  // creation with the constructor's arguments. Idempotent.
  static void registerClass();

  void start(std::optional<double> delay = std::nullopt, bool forceRestart = false, bool autoErase = false,
             std::optional<std::vector<int32_t>> skipKeys = std::nullopt, std::function<void()> callback = nullptr);
  void erase(std::optional<double> eraseDelay = std::nullopt, bool forceRestart = false,
             std::optional<std::vector<int32_t>> skipKeys = std::nullopt, std::function<void()> callback = nullptr);
  void resetText(const std::string& text);
  void setTypingVariation(double amount = 0.5, bool on = true);
  void skip();
  void insertBreakLines();
  void loadDefaultSound();
  BkText& applyMarkup(const std::string& input, const std::vector<rt::Ref<BkTextFormatMarkerPair>>& rules) override;
  void update(double elapsed) override;
  void onComplete();
  void onErased();

 private:
  bool skipKeyPressed() const;
  void advance();
  void playStepSound();
  void showCursorIn(std::string& shown, double elapsed);
  std::string initialText_;
};

}  // namespace brindlekit
