// Note functions: reading the notes on screen by index, taking them over and
// the errors for an index that names no note.
#include "tests/source/modchart/ModchartTestSupport.h"

namespace beatwick::test {
namespace {

class ModchartNoteFunctionsTest : public ModchartTest {
 protected:
  void SetUp() override {
    ModchartTest::SetUp();
    // The script is empty, so what the tests read or change comes from their own snippets run
    // against the open bridge.
    open("");
  }
};

TEST_F(ModchartNoteFunctionsTest, WithoutNotes) {
  EXPECT_EQ(value("getRenderedNotes()"), rt::Dynamic(0.0));
  EXPECT_EQ(value("anyNotes()"), rt::Dynamic(false));
}

// Four notes in one lane form a chain: a plain note, a hold's head and two sustain pieces. Indexes
// follow the order of adding, and the last argument of addNote is the index of the previous note,
// so note 3 follows note 2, which follows note 1.
TEST_F(ModchartNoteFunctionsTest, ReadsNotesByIndex) {
  FakeNote& first = play->addNote(1000, 1, false);        // the chart's first note: its own prevNote
  FakeNote& head = play->addNote(1200, 1, true, false, 0);
  FakeNote& piece1 = play->addNote(1350, 1, true, true, 1);
  FakeNote& piece2 = play->addNote(1500, 1, true, true, 2);
  first.setPosition(10, 20);
  head.setPosition(30, 40);
  piece2.scale->set(0.5, 0.5);
  (void)piece1;

  EXPECT_EQ(value("getRenderedNotes()"), rt::Dynamic(4.0));
  EXPECT_EQ(value("anyNotes()"), rt::Dynamic(true));
  EXPECT_EQ(value("getRenderedNoteX(0) .. ',' .. getRenderedNoteY(0)"), rt::Dynamic("10,20"));
  // Note 0 is its own previous note, so its parent's position is its own. Note 1 has note 0 as
  // parent and reads 10, not its own 30.
  EXPECT_EQ(value("getRenderedNoteParentX(0) .. ',' .. getRenderedNoteParentY(0)"), rt::Dynamic("10,20"));
  EXPECT_EQ(value("getRenderedNoteParentX(1)"), rt::Dynamic(10.0));
  EXPECT_EQ(value("getRenderedNoteX(1.7)"), rt::Dynamic(30.0));  // the index is truncated
  // The types are compared inside Lua, so the test holds for any value the two notes of lane 1
  // share.
  EXPECT_EQ(value("getRenderedNoteType(0) == getRenderedNoteType(1)"), rt::Dynamic(true));
  EXPECT_EQ(value("tostring(getRenderedNoteHit(0)) .. tostring(getRenderedNoteHit(1))"), rt::Dynamic("falsetrue"));
  EXPECT_EQ(value("tostring(isSustain(1)) .. tostring(isSustain(2))"), rt::Dynamic("falsetrue"));
  // The first piece continues the head; later pieces continue a piece.
  EXPECT_EQ(value("tostring(isParentSustain(2)) .. tostring(isParentSustain(3))"), rt::Dynamic("falsetrue"));
  EXPECT_EQ(value("getRenderedNoteStrumtime(2)"), rt::Dynamic(1350.0));
  EXPECT_EQ(value("getRenderedNoteScaleX(3)"), rt::Dynamic(0.5));
  EXPECT_EQ(value("getRenderedNoteWidth(0)"), rt::Dynamic(50.0));
  // Calculated x: the receptor of the note's lane on its own side.
  EXPECT_DOUBLE_EQ(value("getRenderedNoteCalcX(0)").toFloat(), play->receptors[1]->x);
  // Note 1 was added with true for its side, which shifts the lane by four receptors: 1 + 4 = 5.
  // Note 0, added with false, stays at receptor 1.
  EXPECT_DOUBLE_EQ(value("getRenderedNoteCalcX(1)").toFloat(), play->receptors[5]->x);
}

TEST_F(ModchartNoteFunctionsTest, SettersTakeTheNoteOver) {
  FakeNote& note = play->addNote(1000, 2, true);
  // The index comes last in the setters, after the values.
  ASSERT_TRUE(lua("setRenderedNotePos(100, 200.5, 0)").ok);
  EXPECT_TRUE(note.modifiedByLua);
  EXPECT_EQ(note.x, 100);
  EXPECT_EQ(note.y, 200.5);

  FakeNote& other = play->addNote(1100, 0, true);
  ASSERT_TRUE(lua("setRenderedNoteAlpha(0.25, 1) setRenderedNoteAngle(33.5, 1)").ok);
  EXPECT_TRUE(other.modifiedByLua);
  EXPECT_EQ(other.alpha, 0.25);
  EXPECT_EQ(other.angle, 33.5);

  FakeNote& scaled = play->addNote(1200, 0, true);
  // A size of 0 leaves that side alone: with both at 0 the scale stays 1, yet the note still
  // counts as modified.
  ASSERT_TRUE(lua("setRenderedNoteScale(0, 0, 2)").ok);  // no size change, but taken over
  EXPECT_TRUE(scaled.modifiedByLua);
  EXPECT_EQ(scaled.scale->x(), 1);
  // The note is 50 wide at scale 1, so 25 gives 25 / 50 = 0.5, and the height of 0 follows the
  // same factor.
  ASSERT_TRUE(lua("setRenderedNoteScale(25, 0, 2)").ok);  // 25 wide, aspect kept
  EXPECT_EQ(scaled.scale->x(), 0.5);
  EXPECT_EQ(scaled.scale->y(), 0.5);
}

TEST_F(ModchartNoteFunctionsTest, AnIndexThatNamesNoNoteIsAnError) {
  play->addNote(1000, 2, true);
  // With one note only index 0 is valid. The position setter words its error differently from the
  // functions in the loop below.
  EXPECT_NE(error("setRenderedNotePos(100, 200, 99)")
                .find("error! you cannot set a rendered notes position when it doesnt exist! ID: 99"),
            std::string::npos);
  for (const char* call : {"getRenderedNoteX(1)", "getRenderedNoteY(-1)", "isSustain(5)", "isParentSustain(1)",
                           "getRenderedNoteCalcX(2)", "setRenderedNoteAlpha(1, 3)", "setRenderedNoteScale(1, 1, 4)",
                           "setRenderedNoteAngle(1, -2)", "getRenderedNoteWidth(1)", "getRenderedNoteType(1)",
                           "getRenderedNoteStrumtime(1)", "getRenderedNoteHit(1)"}) {
    EXPECT_NE(error(call).find("error! there is no rendered note with the ID: "), std::string::npos) << call;
  }
  EXPECT_NE(error("getRenderedNoteY(-1)").find("ID: -1"), std::string::npos);
  // The failed calls must not fall back to the one note that exists, so it is still not taken
  // over.
  EXPECT_FALSE(play->notes[0]->modifiedByLua);
}

}  // namespace
}  // namespace beatwick::test
