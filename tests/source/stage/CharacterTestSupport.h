#pragma once
// A test with the pack's character atlases registered and the music clock at
// its start-up tempo, with helpers that read a character's current pose.
#include <gtest/gtest.h>

#include <string>

#include "source/song/Conductor.h"
#include "source/stage/Character.h"
#include "tests/source/PackAssets.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {

class PackCharacterTest : public GameTest {
 protected:
  static constexpr double kStep = 1.0 / 120;

  void SetUp() override {
    GameTest::SetUp();
    ASSERT_EQ(registerPackLibraries(), "") << "the pack must be built beside the game";
    Conductor::initStatics();
  }
  void TearDown() override {
    Conductor::initStatics();
    GameTest::TearDown();
  }

  static std::string currentName(const Character& c) {
    const std::string* name = c.currentAnimName();
    return name ? *name : "<none>";
  }
  // Updates in engine steps until `done` holds or `limit` seconds passed; returns the time spent.
  template <class Done>
  static double runUntil(Character& c, Done done, double limit = 5) {
    double spent = 0;
    while (spent < limit && !done()) {
      c.update(kStep);
      spent += kStep;
    }
    return spent;
  }
};

}  // namespace beatwick::test
