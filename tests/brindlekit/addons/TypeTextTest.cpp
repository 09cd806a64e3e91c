// The typewriter text: pace at 120 updates per second, several characters
// in one long update, prefix and cursor, automatic erasing after the wait,
// the variation bounds, a delay of 0, and the typing sound loaded once.
#include <random>
#include <string>
#include <vector>

#include "AddonsTestSupport.h"
#include "brindlekit/addons/text/BkTypeText.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/events/KeyboardEvent.h"

namespace brindlekit::addons_test {
namespace {

class TypeTextTest : public GameTest {
 protected:
  rt::Ref<BkTypeText> typer(const std::string& text) {
    auto t = rt::make<BkTypeText>(0, 0, 400, text, 8);
    texts.push_back(t);
    return t;
  }
  void TearDown() override {
    for (auto& t : texts) t->destroy();
    texts.clear();
    GameTest::TearDown();
  }
  std::vector<rt::Ref<BkTypeText>> texts;
};

TEST_F(TypeTextTest, PaceAndLongUpdates) {
  auto t = typer("Hello there");
  int completions = 0;
  t->start(std::nullopt, false, false, std::nullopt, [&] { ++completions; });
  std::vector<int> shownAt;
  for (int update = 1; update <= 19; ++update) {
    const size_t before = t->text.size();
    t->update(1.0 / 120);
    if (t->text.size() != before) shownAt.push_back(update);
  }
  // Six additions of 1/120 fall just short of 0.05: the first character on the seventh.
  EXPECT_EQ(shownAt, (std::vector<int>{7, 13, 19}));
  EXPECT_EQ(t->text, "Hel");
  t->update(0.2);
  EXPECT_EQ(t->text, "Hello t");
  t->update(1.0);
  EXPECT_EQ(t->text, "Hello there");
  EXPECT_EQ(completions, 1);
}

TEST_F(TypeTextTest, PrefixCursorAndWaitThenErase) {
  auto t = typer("ab");
  t->prefix = "> ";
  t->update(0.01);
  EXPECT_EQ(t->text, "> ");  // shown before typing starts
  t->showCursor = true;
  t->update(0.3);  // second half of the blink period
  EXPECT_EQ(t->text, "> |");
  t->showCursor = false;

  int erased = 0;
  t->eraseCallback = [&] { ++erased; };
  t->start(0.05, true, true);
  t->update(0.1);
  EXPECT_EQ(t->text, "> ab");
  EXPECT_TRUE(t->_waiting);
  t->update(0.99);
  EXPECT_EQ(t->text, "> ab");
  t->update(0.02);  // wait over: erasing begins in the same update
  EXPECT_TRUE(t->_erasing);
  EXPECT_EQ(t->text, "> a");
  EXPECT_EQ(erased, 0);
  t->update(0.02);
  EXPECT_EQ(t->text, "> ");
  EXPECT_EQ(erased, 1);
}

TEST_F(TypeTextTest, VariationBoundsDelayZeroAndEmptyText) {
  auto t = typer("abcdef");
  t->setTypingVariation(2);
  EXPECT_EQ(t->_typeVarPercent, 1);
  t->setTypingVariation(-1);
  EXPECT_EQ(t->_typeVarPercent, 0);
  t->setTypingVariation();
  EXPECT_TRUE(t->_typingVariation);
  EXPECT_EQ(t->_typeVarPercent, 0.5);
  t->setTypingVariation(0.5, false);

  int completions = 0;
  t->start(0, false, false, std::nullopt, [&] { ++completions; });
  t->update(1.0 / 120);
  EXPECT_EQ(t->text, "abcdef");  // all at once, no division by 0
  EXPECT_EQ(completions, 1);
  t->erase(-1);
  t->update(1.0 / 120);
  EXPECT_EQ(t->text, "");

  auto empty = typer("");
  int emptyCompletions = 0;
  empty->start(std::nullopt, false, false, std::nullopt, [&] { ++emptyCompletions; });
  for (int i = 0; i < 50; ++i) empty->update(0.05);
  EXPECT_EQ(emptyCompletions, 0);  // the shown text never changes
}

TEST_F(TypeTextTest, SkipAndTheDefaultSoundLoadedOnce) {
  BkG::sound = rt::make<SoundFrontEnd>();
  auto t = typer("a longer line");
  t->useDefaultSound = true;
  t->start(0.05);
  ASSERT_NE(t->_sound, nullptr);
  rt::Ref<BkSound> first = t->_sound;
  t->start(0.05, true);
  EXPECT_EQ(t->_sound.get(), first.get());
  t->skip();
  t->update(0.001);
  EXPECT_EQ(t->text, "a longer line");
}

// Skip keys are read from the game's keyboard: a key event on the stage
// finishes the line in the next step; any other key does not.
TEST_F(TypeTextTest, SkipKeyEventFinishesTheLineInTheNextStep) {
  rt::Ref<BkTypeText> t;
  start([&] {
    auto state = rt::make<BkState>();
    t = typer("a longer line");
    state->add(t);
    return state;
  });
  step();
  ASSERT_TRUE(t);
  ASSERT_TRUE(BkG::keys);
  t->start(0.5, false, false, std::vector<int32_t>{BkKey::SPACE, BkKey::ENTER});
  auto key = [&](std::string_view type, int32_t code) {
    display::KeyboardEvent event(type, 0, static_cast<uint32_t>(code));
    stage->dispatchEvent(event);
  };
  key(display::KeyboardEvent::KEY_DOWN, BkKey::A);
  step();
  key(display::KeyboardEvent::KEY_UP, BkKey::A);
  step();
  EXPECT_EQ(t->text, "");
  key(display::KeyboardEvent::KEY_DOWN, BkKey::ENTER);
  EXPECT_EQ(t->text, "");  // nothing happens before the step
  step();
  EXPECT_EQ(t->text, "a longer line");
}

// The rule the typewriter's line breaks follow, tried the direct way: from
// the last space to the first, a space becomes a break when that leaves the
// number of lines of the whole text unchanged.
std::string breaksTriedOneByOne(BkTypeText& field, const std::string& prefix, std::string text) {
  for (size_t p = text.rfind(' '); p != std::string::npos && p > 0; p = text.rfind(' ', p - 1)) {
    field.set_text(prefix + text);
    const int before = field.textField->numLines();
    std::string candidate = text;
    candidate[p] = '\n';
    field.set_text(prefix + candidate);
    if (field.textField->numLines() == before) text = candidate;
  }
  return text;
}

// Seeded texts of words short and long (longer than the field: split inside
// the word), runs of spaces, line breaks, accents and wide characters, in
// three widths and with and without a prefix: the breaks placed from one
// layout are those of the rule tried space by space.
TEST_F(TypeTextTest, WrappingSpacesBecomeBreaksExactlyAsTheRuleTriedSpaceBySpace) {
  std::mt19937 random(0x5eed44);
  const std::vector<std::string> pieces = {"a", "Hi", "word", "longer", "caf\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac",
                                           "unbreakablewordthatislongerthanthefield", "!", "\n", "  "};
  int changed = 0;
  for (int i = 0; i < 120; ++i) {
    std::string text;
    const int words = 1 + static_cast<int>(random() % 40);
    for (int w = 0; w < words; ++w) {
      if (w > 0 || random() % 2) text += ' ';
      text += pieces[random() % pieces.size()];
    }
    const std::string prefix = i % 3 == 0 ? "" : i % 3 == 1 ? "> " : "x\ny ";
    const double width = std::vector<double>{60, 150, 400}[random() % 3];
    auto reference = rt::make<BkTypeText>(0, 0, width, std::string(), 8);
    texts.push_back(reference);
    const std::string expected = breaksTriedOneByOne(*reference, prefix, text);
    auto t = rt::make<BkTypeText>(0, 0, width, text, 8);
    texts.push_back(t);
    t->prefix = prefix;
    t->start(0.05, false, false, std::nullopt, nullptr);
    EXPECT_EQ(t->_finalText, expected) << "text " << i << " in width " << width << ": \"" << text << "\"";
    if (expected != text) ++changed;
  }
  EXPECT_GT(changed, 30) << "the texts do wrap";
}

}  // namespace
}  // namespace brindlekit::addons_test
