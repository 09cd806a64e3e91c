#pragma once
// Shared set-up of the sound tests: a fresh registry with a sound front end,
// a tween manager for fades, tones made in memory and a pump that runs the
// audio device like the frame loop does.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "brindlekit/BkG.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "display/media/Sound.h"
#include "host/AudioBuffer.h"
#include "host/AudioDevice.h"
#include "tests/host/OggFixture.h"

namespace soundtest {

inline rt::Ref<display::Sound> tone(double seconds) {
  return display::Sound::fromAudioBuffer(
      host::AudioBuffer::fromOgg(hosttest::makeOggTone(seconds, 22050, 2, 440, "Tone"), "tone", false));
}

// Runs the device and `step` every 5 ms until `done` or `limitMs`.
template <class Done, class Step>
void pumpUntil(Done done, Step step, double limitMs = 3000) {
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  while (!done() && std::chrono::duration<double, std::milli>(Clock::now() - start).count() < limitMs) {
    host::AudioDevice::instance().update();
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    brindlekit::BkG::initStatics();
    brindlekit::BkG::sound = rt::make<brindlekit::SoundFrontEnd>();
    tweens = rt::make<brindlekit::BkTweenManager>();
    brindlekit::BkTween::globalManager = tweens.get();
  }
  void TearDown() override {
    if (brindlekit::BkG::sound) brindlekit::BkG::sound->destroy(true);
    brindlekit::BkTween::globalManager = nullptr;
    tweens = nullptr;
    brindlekit::BkG::shutdown();
    // Objects made here (proximity targets) take pooled points; the pools
    // are process-wide, so leave them empty for the tests that follow.
    brindlekit::BkPoint::get_pool().clear();
    brindlekit::BkRect::get_pool().clear();
  }

  rt::Ref<brindlekit::BkTweenManager> tweens;
};

}  // namespace soundtest
