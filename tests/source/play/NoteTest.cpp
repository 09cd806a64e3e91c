// The note sprite: its hit window at two "frames" settings, lateness, the
// opponent's notes playing themselves, the skin by note style, and the
// sustain pieces the chart's holds become.
#include <cmath>

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/BkG.h"
#include "source/play/NoteSkinBatch.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

class NoteTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    PlayState::SONG = makeChart("Wobbet", 100, {});
    Conductor::changeBPM(100);
  }
  rt::Ref<Note> playerNote(double time, bool sustain = false) {
    auto note = rt::make<Note>(time, 1, nullptr, sustain);
    note->mustPress = true;
    return note;
  }
  static std::string animName(Note& note) {
    const auto& anim = note.animation->get_curAnim();
    return anim && anim->name ? *anim->name : "";
  }
};

struct WindowRow {
  int frames;
  bool sustain;
  double offset;  // clock − note time, ms
  bool canBeHit;
  bool tooLate;
};

TEST_F(NoteTest, HitWindowAndLatenessFollowTheFramesSetting) {
  const std::vector<WindowRow> rows = {
      {10, false, -166, false, false}, {10, false, -165.9, true, false}, {10, false, 165.9, true, false},
      {10, false, 166, false, false},  {10, false, 166.1, false, true},  {10, true, -82.9, true, false},
      {10, true, -83, false, false},   {10, true, 248.9, true, true},    {10, true, 249, false, true},
      // 5 frames: 83 ms window, late after 41.5 ms while still hittable.
      {5, false, 41.4, true, false},   {5, false, 41.6, true, true},     {5, false, 82.9, true, true},
      {5, false, 83, false, true},
  };
  for (const WindowRow& row : rows) {
    SCOPED_TRACE(::testing::Message() << "frames " << row.frames << " sustain " << row.sustain << " offset "
                                    << row.offset);
    setting("frames", rt::Dynamic(row.frames));
    Conductor::recalculateTimings();
    auto note = playerNote(1000, row.sustain);
    Conductor::songPosition = 1000 + row.offset;
    note->update(0);
    EXPECT_EQ(note->canBeHit, row.canBeHit);
    EXPECT_EQ(note->tooLate, row.tooLate);
    EXPECT_DOUBLE_EQ(note->alpha, row.tooLate ? 0.3 : (row.sustain ? 0.6 : 1.0));
  }
}

TEST_F(NoteTest, OpponentNotesPlayThemselvesExactlyOnTimeAndAreNeverHittable) {
  auto note = rt::make<Note>(500, 2);
  Conductor::songPosition = 499.9;
  note->update(0);
  EXPECT_FALSE(note->wasGoodHit);
  EXPECT_FALSE(note->canBeHit);
  Conductor::songPosition = 500;
  note->update(0);
  EXPECT_TRUE(note->wasGoodHit);
  EXPECT_FALSE(note->canBeHit);
  Conductor::songPosition = 0;  // never cleared by the note itself
  note->update(0);
  EXPECT_TRUE(note->wasGoodHit);
}

TEST_F(NoteTest, ConstructionClampsTimeLinksItselfAndPlacesTheLane) {
  auto first = rt::make<Note>(-20, 3);
  EXPECT_EQ(first->strumTime, 0);
  EXPECT_EQ(first->previous(), first.get());
  EXPECT_EQ(animName(*first), "redScroll");
  EXPECT_DOUBLE_EQ(first->x, 50 + Note::swagWidth * 3);
  EXPECT_DOUBLE_EQ(first->y, -2000);
  EXPECT_EQ(first->width, 112) << "0.7 of the atlas's 160-pixel first frame";
  EXPECT_TRUE(first->antialiasing);
  auto second = rt::make<Note>(10, 0, first);
  EXPECT_EQ(second->previous(), first.get());
  EXPECT_EQ(animName(*second), "purpleScroll");
}

TEST_F(NoteTest, SustainPiecesEndTheTrailAndTurnTheirPredecessorIntoAPiece) {
  setting("downscroll", rt::Dynamic(true));
  auto head = rt::make<Note>(0, 2);
  auto firstPiece = rt::make<Note>(150, 2, head, true);
  EXPECT_EQ(animName(*firstPiece), "greenholdend");
  const double endScale = firstPiece->scale->y();
  auto secondPiece = rt::make<Note>(300, 2, firstPiece, true);
  EXPECT_EQ(animName(*firstPiece), "greenhold") << "only the last piece keeps the end";
  EXPECT_EQ(animName(*secondPiece), "greenholdend");
  // Stretched by step / 100 × 1.5 × speed (speed 1 here).
  EXPECT_NEAR(firstPiece->scale->y(), endScale * Conductor::stepCrochet / 100 * 1.5, 1e-9);
  EXPECT_EQ(animName(*head), "greenScroll") << "a head is never turned into a piece";
  EXPECT_TRUE(firstPiece->flipY) << "downscroll flips sustain pieces";
  EXPECT_FALSE(head->flipY) << "but not heads";
  EXPECT_DOUBLE_EQ(firstPiece->alpha, 0.6);
  // Centred on the lane: the piece's middle is the middle of a 112-pixel lane.
  EXPECT_LT(secondPiece->width, 112);
  EXPECT_NEAR(secondPiece->x + secondPiece->width / 2, 50 + Note::swagWidth * 2 + 56, 1e-9);
}

TEST_F(NoteTest, EveryNoteHasEveryColoursAnimationsSharedWithTheOtherNotes) {
  // A script asks a lane-2 note for the red arrow by name, a piece for another lane's hold.
  auto green = rt::make<Note>(0, 2);
  green->animation->play("redScroll");
  EXPECT_EQ(animName(*green), "redScroll");
  auto piece = rt::make<Note>(150, 0, green, true);
  for (const char* color : {"purple", "blue", "green", "red"}) {
    for (const std::string suffix : {"Scroll", "hold", "holdend"}) {
      SCOPED_TRACE(color + suffix);
      piece->animation->play(color + suffix);
      EXPECT_EQ(animName(*piece), color + suffix);
      // One list of frames for all the notes of the atlas, not a copy each.
      EXPECT_EQ(piece->animation->getByName(color + suffix)->frames,
                green->animation->getByName(color + suffix)->frames);
    }
  }
  EXPECT_FALSE(green->animation->getByName("yellowScroll")) << "and no animation the skin lacks";
  PlayState::SONG->noteStyle = "pixel";
  auto pixel = rt::make<Note>(0, 0);
  pixel->animation->play("greenScroll");
  EXPECT_EQ(animName(*pixel), "greenScroll");
  EXPECT_EQ(pixel->animation->get_frameIndex(), 6) << "the green arrow of the pixel sheet";
}

TEST_F(NoteTest, PixelStyleUsesTheGridSheetsWithoutSmoothing) {
  PlayState::SONG->noteStyle = "pixel";
  auto head = rt::make<Note>(0, 1);
  EXPECT_EQ(animName(*head), "blueScroll");
  EXPECT_EQ(head->width, 102) << "17 × 6";
  EXPECT_FALSE(head->antialiasing);
  auto piece = rt::make<Note>(150, 1, head, true);
  EXPECT_EQ(animName(*piece), "blueholdend");
  EXPECT_EQ(piece->width, 42) << "7 × 6";
  PlayState::SONG->noteStyle = std::nullopt;
  EXPECT_EQ(rt::make<Note>(0, 1)->width, 112) << "no style: the normal atlas";
}

// A song's notes are made in one batch: each skin's atlas or pictures are
// found once, and every note looks as one made alone does.
TEST_F(NoteTest, NotesMadeInABatchFindTheirSkinOnceAndLookAsANoteMadeAlone) {
  struct Row {
    std::optional<std::string> style;
    size_t lookups;  // the atlas, or the pixel heads' and ends' sheets
  };
  for (const Row& row : {Row{std::nullopt, 1}, Row{std::string("pixel"), 2}}) {
    SCOPED_TRACE(row.style.value_or("normal"));
    PlayState::SONG->noteStyle = row.style;
    auto aloneHead = rt::make<Note>(0, 2);
    auto alonePiece = rt::make<Note>(150, 2, aloneHead, true);
    std::vector<rt::Ref<Note>> batched;
    {
      NoteSkinBatch batch;
      for (int i = 0; i < 3; ++i) {
        batched.push_back(rt::make<Note>(300.0 * i, 2));
        batched.push_back(rt::make<Note>(300.0 * i + 150, 2, batched.back(), true));
      }
      EXPECT_EQ(NoteSkinBatch::lookups(), row.lookups);
    }
    EXPECT_EQ(NoteSkinBatch::lookups(), 0u) << "closed, the batch holds nothing";
    for (size_t i = 0; i < batched.size(); ++i) {
      const Note& alone = i % 2 == 0 ? *aloneHead : *alonePiece;
      const Note& note = *batched[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(note.frames, alone.frames);
      EXPECT_EQ(note.graphic, alone.graphic);
      EXPECT_EQ(note.frame, alone.frame);
      EXPECT_EQ(note.width, alone.width);
      EXPECT_EQ(note.height, alone.height);
      EXPECT_EQ(note.x, alone.x);
      EXPECT_EQ(note.antialiasing, alone.antialiasing);
      EXPECT_EQ(animName(*batched[i]), animName(i % 2 == 0 ? *aloneHead : *alonePiece));
    }
    // The pictures let go (a switch of screens), the next batch finds the skin anew.
    batched.clear();
    aloneHead = alonePiece = nullptr;
    brindlekit::BkG::clearGraphicCache();
    NoteSkinBatch next;
    auto fresh = rt::make<Note>(0, 2);
    EXPECT_EQ(NoteSkinBatch::lookups(), 1u);
    ASSERT_TRUE(fresh->graphic);
    EXPECT_TRUE(fresh->graphic->bitmap) << "its picture is loaded, not one let go";
    EXPECT_EQ(rt::make<Note>(300, 1)->frames, fresh->frames);
    EXPECT_EQ(NoteSkinBatch::lookups(), 1u);
  }
}

}  // namespace
}  // namespace beatwick::test
