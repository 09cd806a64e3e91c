#pragma once
// The base of every game screen: each update it turns the music clock's
// position into the current step and beat and calls stepHit for every step
// passed (beatHit on every fourth), so screens bop on the beat however long a
// frame was. It also keeps the frame-rate cap in line with the setting and
// cycles the frame-rate counter's colour when the rainbow option is on.
#include <array>
#include <cstdint>
#include <string>

#include "brindlekit/addons/ui/BkUIState.h"
#include "source/settings/Controls.h"

namespace beatwick {

class MusicBeatState : public brindlekit::BkUIState {
 public:
  static constexpr std::array<uint32_t, 7> kRainbow = {0xFF9400D3u, 0xFF4B0082u, 0xFF0000FFu, 0xFF00FF00u,
                                                      0xFFFFFF00u, 0xFFFF7F00u, 0xFFFF0000u};
  // Index of the next rainbow colour; the cycle runs on across screens.
  static int32_t currentColor;

  double lastBeat = 0;
  double lastStep = 0;
  int32_t curStep = 0;
  int32_t curBeat = 0;
  int32_t skippedFrames = 0;

  explicit MusicBeatState(rt::Ref<brindlekit::TransitionData> transIn = nullptr,
                          rt::Ref<brindlekit::TransitionData> transOut = nullptr);

  void create() override;
  void update(double elapsed) override;

  // The first player's controls (null before the players are made).
  rt::Ref<Controls> get_controls() const;

  void updateCurStep();
  void updateBeat();
  // Calls beatHit when the step starts a beat; overrides that still want
  // beatHit call this base.
  virtual void stepHit();
  virtual void beatHit() {}

  // The address with "http://" in front when it names no http(s) scheme.
  static std::string urlToOpen(const std::string& url);
  void fancyOpenURL(const std::string& url);

 private:
  void advanceSteps(int32_t oldStep);
  void cycleCounterColor();
  void applyFrameRateCap();
};

}  // namespace beatwick
