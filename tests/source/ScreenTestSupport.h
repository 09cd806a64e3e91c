#pragma once
// Set-up for the option, replay and pause screens' tests: a game off the stage (its step count
// moved by hand), the settings at their defaults, the first player's
// controls and the play's statics at their start values.
#include "brindlekit/BkGame.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {

class ScreenTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    VestoEngineData::initSave();
    PlayerSettings::reset();
    PlayerSettings::init();
    PlayState::initStatics();
  }
  void TearDown() override {
    PlayState::initStatics();
    PlayerSettings::reset();
    game = nullptr;
    GameTest::TearDown();
  }

  rt::Ref<brindlekit::BkGame> game;
};

}  // namespace beatwick::test
