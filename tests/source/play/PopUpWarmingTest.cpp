// The pop-ups (the rating and digit pool, the timing text, the score line at
// its widest, their glyphs and pictures) are made ready by the frames after
// the set-up, one piece each, not by the set-up frame; whatever shows one
// sooner finds them ready all the same.
#include "brindlekit/BkG.h"
#include "display/TextureUploads.h"
#include "source/song/ChartCheck.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

class PopUpWarmingTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    tiles_ = brindlekit::BkG::renderTile;
    brindlekit::BkG::renderTile = true;  // pictures are queued to upload
    display::TextureUploads::clear();
  }
  void TearDown() override {
    PlayTest::TearDown();
    display::TextureUploads::clear();
    brindlekit::BkG::renderTile = tiles_;
  }
  // Steps the frames after a set-up until the warming is through, checking
  // each does one piece and that it ends before the chart's first note at 0
  // can be hit; the pictures it queued to upload.
  size_t warmFrameByFrame(PlayState& current) {
    const size_t queued = display::TextureUploads::size();
    EXPECT_EQ(current.popUpWarmingLeft(), PlayState::kPopUpWarmPieces) << "the set-up frame did none of it";
    for (int32_t done = 1; done <= PlayState::kPopUpWarmPieces; ++done) {
      step();
      EXPECT_EQ(current.popUpWarmingLeft(), PlayState::kPopUpWarmPieces - done) << "one piece a frame";
    }
    EXPECT_LT(Conductor::songPosition, -Conductor::safeZoneOffset) << "ready before the first note can be hit";
    return display::TextureUploads::size() - queued;
  }
  bool tiles_ = false;
};

TEST_F(PopUpWarmingTest, TheFramesAfterTheSetUpMakeThePopUpsReadyOnePieceEachInAPlayAndItsRestart) {
  // 200 bpm: the shortest count-in of the pack's songs is 1.5 s.
  start(makeChart("Wobbet", 200, {{{0, 0}, {300, 1}, {600, 2}}}));
  EXPECT_GE(warmFrameByFrame(*play), 14u) << "four ratings and ten digits";
  step();
  EXPECT_EQ(play->popUpWarmingLeft(), 0);

  PlayState* first = play.get();
  brindlekit::BkG::resetState();
  step();
  ASSERT_NE(PlayState::instance, first);
  ASSERT_NE(PlayState::instance, nullptr);
  EXPECT_GE(warmFrameByFrame(*PlayState::instance), 14u) << "the restarted play queues its own";
}

// At the fastest tempo a song may have, the first note at 0 can be hit in
// the first frame after the set-up; a score written by name changes the
// line at once as well.
TEST_F(PopUpWarmingTest, WhatShowsAPopUpOrANewScoreLineFirstFindsTheWarmingThrough) {
  struct Row {
    const char* what;
    bool press;  // a hit; otherwise a new score
  };
  for (const Row row : {Row{"a hit", true}, Row{"a new score line", false}}) {
    SCOPED_TRACE(row.what);
    start(makeChart("Wobbet", ChartCheck::MAX_BPM, {{{0, 0}, {2000, 1}}}));
    step();  // the first frame after the set-up does its first piece
    ASSERT_EQ(play->popUpWarmingLeft(), PlayState::kPopUpWarmPieces - 1);
    if (row.press) {
      tap(kLaneKeys[0]);
      ASSERT_EQ(PlayState::sicks + PlayState::goods + PlayState::bads + PlayState::shits, 1) << "the note was hit";
    } else {
      play->songScore = -123456;
      step();
      EXPECT_NE(play->scoreTxt->text.find("-123456"), std::string::npos);
    }
    EXPECT_EQ(play->popUpWarmingLeft(), 0) << "the rest was done before anything showed";
    game->_state->destroy();
    game->_state = rt::make<brindlekit::BkState>();
    PlayState::initStatics();
  }
}

}  // namespace
}  // namespace beatwick::test
