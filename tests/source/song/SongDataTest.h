#pragma once
// Set-up for the song-data tests: a game test whose save is bound in the
// scratch store and a music clock at its start values, with helpers that
// write settings the way the options do (without flushing).
#include <string>

#include "brindlekit/util/BkSave.h"
#include "source/song/Conductor.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {

class SongDataTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Conductor::initStatics();
    ASSERT_TRUE(brindlekit::BkG::save->bind("songdata"));
  }
  void TearDown() override {
    Conductor::initStatics();
    GameTest::TearDown();
  }
  void setting(const std::string& key, rt::Dynamic value) { brindlekit::BkG::save->data->set(key, std::move(value)); }
  void useFrames(int frames) {
    setting("frames", frames);
    Conductor::recalculateTimings();
  }
};

}  // namespace beatwick::test
