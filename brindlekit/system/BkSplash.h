#pragma once
// The engine's splash: the logo's five parts appear one after another over
// two thirds of a second, the engine's name beneath takes each new part's
// colour, a jingle plays, then logo and name fade out over three seconds and
// the splash hands over to the game's first state. The game object shows it
// at most once, and only when created without its skip-splash flag.
#include <array>
#include <cstdint>
#include <vector>

#include "brindlekit/BkState.h"
#include "display/Sprite.h"
#include "display/text/TextField.h"

namespace brindlekit {

class BkTimer;
class BkTween;

class BkSplash : public BkState {
 public:
  static constexpr std::array<double, 5> kTimes = {0.041, 0.184, 0.334, 0.495, 0.636};
  static constexpr const char* kName = "Brindlekit";
  // True: no jingle.
  static bool muted;

  rt::Ref<display::Sprite> _sprite;
  rt::Ref<display::TextField> _text;
  // When each logo part is drawn and in which colour (0xRRGGBB); filled by
  // create, emptied by destroy.
  std::vector<double> _times;
  std::vector<uint32_t> _colors;
  int32_t _curPart = 0;
  uint32_t _cachedBgColor = 0;
  bool _cachedTimestep = true;
  bool _cachedAutoPause = true;

  explicit BkSplash(int32_t maxSize = 0) : BkState(maxSize) {}
  // Makes the game object show this splash before its first state.
  static void install();

  void create() override;
  void destroy() override;
  void onResize(int32_t width, int32_t height) override;
  // Draws the next logo part and, after the last, starts the fade.
  void timerCallback(BkTimer* timer);
  // Draws one logo part (0 umber to 4 cream); earlier parts stay.
  void drawPart(int32_t index);
  void onComplete(BkTween* tween);

 private:
  void showName(uint32_t rgb);
  void setKeyboardEnabled(bool enabled);
};

}  // namespace brindlekit
