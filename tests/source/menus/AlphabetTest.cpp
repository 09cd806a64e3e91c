// Sprite-letter text: where each letter lands in plain and typed layout,
// one tick per character, blank symbols, menu rows and stopping the typing.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/BkGame.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/util/BkTimer.h"
#include "brindlekit/util/BkTimerManager.h"
#include "source/menus/Alphabet.h"
#include "tests/source/menus/AlphabetFixture.h"

namespace beatwick::test {
namespace {

struct Placed {
  double x;
  double y;
  std::string frame;
};

class AlphabetTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    registerAlphabetAtlas(files.path().string());
  }
  void TearDown() override {
    game = nullptr;
    GameTest::TearDown();
  }

  static std::vector<Placed> placed(const Alphabet& text) {
    std::vector<Placed> out;
    for (const auto& letter : text.listOAlphabets) {
      const std::string name = letter->frame && letter->frame->name ? *letter->frame->name : "";
      out.push_back({letter->x, letter->y, name});
    }
    return out;
  }
  // One engine step's worth of timer time, as the game object gives it.
  static void step(int count = 1) {
    for (int i = 0; i < count; ++i) brindlekit::BkTimer::globalManager->update(1.0 / 120);
  }
  // Steps until the typing timer is done (at most ten seconds of steps).
  static void typeAll(Alphabet& text) {
    for (int i = 0; i < 1200 && text.typingTimer; ++i) step();
  }

  ScratchDir files;
  rt::Ref<brindlekit::BkGame> game;
};

void expectPlaced(const std::vector<Placed>& actual, const std::vector<Placed>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(actual[i].x, expected[i].x) << "letter " << i;
    EXPECT_DOUBLE_EQ(actual[i].y, expected[i].y) << "letter " << i;
    EXPECT_EQ(actual[i].frame, expected[i].frame) << "letter " << i;
  }
}

TEST_F(AlphabetTest, PlainLayoutPositions) {
  struct Case {
    const char* text;
    bool bold;
    std::vector<Placed> expected;  // relative to the text at (100, 50)
  };
  const double h = boldWidth('H'), i = boldWidth('I');
  const std::vector<Case> cases = {
      // The digit and the hyphen draw nothing; space and hyphen give one gap.
      {"Hi 2-U", true, {{0, 0, "H bold0000"}, {h, 0, "I bold0000"}, {h + i + 40, 0, "U bold0000"}}},
      // Lower and upper case share the bold glyphs.
      {"aA", true, {{0, 0, "A bold0000"}, {boldWidth('a'), 0, "A bold0000"}}},
      // Plain letters stand on the line 110 below the top.
      {"ab", false,
       {{0, 110 - lowerHeight('a'), "a lowercase0000"}, {lowerWidth('a'), 110 - lowerHeight('b'), "b lowercase0000"}}},
      {"Qz", false, {{0, 70, "Q capital0000"}, {25, 110 - lowerHeight('z'), "z lowercase0000"}}},
      // Runs of gaps and anything but letters before the first letter.
      {"  --x", true, {{40, 0, "X bold0000"}}},
      {"12!?\n", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto text = rt::make<Alphabet>(100, 50, c.text, c.bold);
    std::vector<Placed> expected = c.expected;
    for (Placed& p : expected) {
      p.x += 100;
      p.y += 50;
    }
    expectPlaced(placed(*text), expected);
    EXPECT_EQ(text->typingTimer, nullptr);
    text->destroy();
  }
}

TEST_F(AlphabetTest, TypedLayoutPositions) {
  struct Case {
    const char* text;
    bool bold;
    std::vector<Placed> expected;  // relative to the text at (10, 20)
  };
  const double a = lowerWidth('a');
  const double gap = 3, shift = 90;
  const std::vector<Case> cases = {
      // The space is a glyph of its own, 20 further right than a letter would be.
      {"a b", false,
       {{shift, 110 - lowerHeight('a'), "a lowercase0000"},
        {shift + a + gap + 20, 55, "space0000"},
        {shift + a + gap + 20 + 12 + gap, 110 - lowerHeight('b'), "b lowercase0000"}}},
      // After a line feed the next glyph starts the line again, one line lower.
      {"a\n1.", false,
       {{shift, 110 - lowerHeight('a'), "a lowercase0000"},
        {shift, 110, "10000"},
        {shift + 15 + gap, 110 + 50, "period0000"}}},
      {"c\nd", false, {{shift, 110 - lowerHeight('c'), "c lowercase0000"}, {shift, 170 - lowerHeight('d'), "d lowercase0000"}}},
      // Bold glyphs are not shifted and have their top on the line.
      {"a\nb", true, {{0, 55, "A bold0000"}, {0, 110, "B bold0000"}}},
      // A symbol without a glyph is blank and takes a fixed advance; one
      // outside every set is skipped.
      {"|\u00e9" "x", false,
       {{shift, 55, ""}, {shift + AlphaCharacter::BLANK_ADVANCE + gap, 110 - lowerHeight('x'), "x lowercase0000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto text = rt::make<Alphabet>(10, 20, c.text, c.bold, true);
    typeAll(*text);
    std::vector<Placed> expected = c.expected;
    for (Placed& p : expected) {
      p.x += 10;
      p.y += 20;
    }
    auto actual = placed(*text);
    // A blank glyph shows no frame of its own, whatever the atlas starts with.
    for (size_t k = 0; k < actual.size(); ++k) {
      if (text->listOAlphabets[k]->blank) {
        EXPECT_FALSE(text->listOAlphabets[k]->visible);
        actual[k].frame = "";
      }
    }
    expectPlaced(actual, expected);
    text->destroy();
  }
}

TEST_F(AlphabetTest, TypedLayoutTakesOneTickPerCharacter) {
  auto text = rt::make<Alphabet>(0, 0, "ab\ncd", false, true);
  ASSERT_NE(text->typingTimer, nullptr);
  EXPECT_EQ(text->typingTimer->loops, 5);
  // The first tick comes after 0.05 s, between the fifth and seventh step.
  step(5);
  EXPECT_TRUE(text->listOAlphabets.empty());
  step(2);
  EXPECT_EQ(text->listOAlphabets.size(), 1u);
  typeAll(*text);
  EXPECT_EQ(text->listOAlphabets.size(), 4u);  // the line feed ticks but draws nothing
  EXPECT_EQ(text->yMulti, 2);
  EXPECT_EQ(text->listOAlphabets[2]->row, 1);

  // A step long enough for several intervals still types every character.
  auto slow = rt::make<Alphabet>(0, 0, "abcd", true, true);
  brindlekit::BkTimer::globalManager->update(1.0);
  EXPECT_EQ(slow->listOAlphabets.size(), 4u);
  EXPECT_EQ(slow->typingTimer, nullptr);
  text->destroy();
  slow->destroy();
}

TEST_F(AlphabetTest, EmptyTextMakesNothing) {
  for (bool typed : {false, true}) {
    auto text = rt::make<Alphabet>(0, 0, "", true, typed);
    EXPECT_EQ(text->get_length(), 0);
    EXPECT_EQ(text->typingTimer, nullptr);
    text->destroy();
  }
}

TEST_F(AlphabetTest, DestroyingTheTextStopsItsTyping) {
  auto text = rt::make<Alphabet>(0, 0, "abcdef", true, true);
  step(7);
  ASSERT_EQ(text->listOAlphabets.size(), 1u);
  rt::Ref<brindlekit::BkTimer> timer = text->typingTimer;
  text->destroy();
  EXPECT_FALSE(timer->active);
  step(240);  // no tick may reach the destroyed group
  EXPECT_TRUE(text->listOAlphabets.empty());
  EXPECT_EQ(text->group, nullptr);

  // Letting go of the last reference without destroy stops it too.
  auto dropped = rt::make<Alphabet>(0, 0, "abcdef", true, true);
  rt::Ref<brindlekit::BkTimer> droppedTimer = dropped->typingTimer;
  dropped = nullptr;
  EXPECT_FALSE(droppedTimer->active);
  step(240);
}

TEST_F(AlphabetTest, MenuRowsSettleAtTheirPlaces) {
  struct Case {
    double targetY;
    double x;
    double y;
  };
  for (const Case& c : std::vector<Case>{{0, 90, 345.6}, {-1, 70, 189.6}, {2, 130, 657.6}, {1, 110, 501.6}}) {
    SCOPED_TRACE(c.targetY);
    auto row = rt::make<Alphabet>(0, 30, "row", true);
    row->isMenuItem = true;
    row->targetY = c.targetY;
    const double firstLetterOffset = row->listOAlphabets[0]->x - row->x;
    // One update covers 30 % of the way on each axis.
    row->update(1.0 / 120);
    EXPECT_NEAR(row->x, 0 + (c.x - 0) * 0.3, 1e-9);
    EXPECT_NEAR(row->y, 30 + (c.y - 30) * 0.3, 1e-9);
    for (int i = 0; i < 200; ++i) row->update(1.0 / 120);
    EXPECT_NEAR(row->x, c.x, 1e-6);
    EXPECT_NEAR(row->y, c.y, 1e-6);
    // The letters travel with the row.
    EXPECT_NEAR(row->listOAlphabets[0]->x - row->x, firstLetterOffset, 1e-9);
    row->destroy();
  }
}

}  // namespace
}  // namespace beatwick::test
