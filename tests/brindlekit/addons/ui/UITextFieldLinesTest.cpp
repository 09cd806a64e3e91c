// A text field of several lines: an edit wraps again only the lines it
// touches (the boxes and lines it leaves are those of the whole text laid
// out anew), a key costs the same in a long text as in a short one
// (counted in characters laid out), and the field shows its lines around
// the caret.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>
#include <string>

#include "brindlekit/addons/ui/BkUIInputText.h"
#include "display/text/TextField.h"
#include "display/text/Utf8.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

using TextFieldLines = UIScreenTest;

constexpr uint32_t kBackspace = 8;
constexpr uint32_t kDelete = 46;
constexpr uint32_t kHome = 36;
constexpr uint32_t kEnd = 35;

// `unit` repeated to `length` bytes.
std::string repeatedTo(const std::string& unit, size_t length) {
  std::string text;
  while (text.size() < length) text += unit;
  text.resize(length);
  return text;
}

std::string words(size_t length) { return repeatedTo("tempo chart lane beat note hold step song week ", length); }

rt::Ref<BkUIInputText> fieldOf(const std::string& text, int32_t lines = 5, double width = 200) {
  auto field = rt::make<BkUIInputText>(10, 10, width, text);
  field->set_lines(lines);
  field->set_hasFocus(true);
  return field;
}

void typeInto(BkUIInputText& field, const std::string& keys) {
  for (char c : keys) field.onKeyDown(static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c))), c);
}

TEST_F(TextFieldLines, EditsLeaveTheLinesAndBoxesOfTheWholeTextLaidOutAnew) {
  struct Edit {
    const char* what;
    int32_t caret;
    std::function<void(BkUIInputText&)> keys;
  };
  const Edit edits[] = {
      {"a letter at the end", -1, [](BkUIInputText& f) { typeInto(f, "a"); }},
      {"a word in the middle", 300, [](BkUIInputText& f) { typeInto(f, "longerword "); }},
      {"a long run that pushes words down", 40, [](BkUIInputText& f) { typeInto(f, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"); }},
      {"backspaces that pull words up", 120,
       [](BkUIInputText& f) {
         for (int i = 0; i < 12; ++i) f.onKeyDown(kBackspace, kBackspace);
       }},
      {"deletes at the start", 0,
       [](BkUIInputText& f) {
         f.onKeyDown(kHome, 0);
         for (int i = 0; i < 7; ++i) f.onKeyDown(kDelete, 0);
       }},
      {"a space that breaks a word", 203, [](BkUIInputText& f) { typeInto(f, " "); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    auto field = fieldOf(words(600));
    if (edit.caret >= 0) field->set_caretIndex(edit.caret);
    edit.keys(*field);
    auto fresh = fieldOf(field->text);
    ASSERT_GT(fresh->get_wrappedLines(), 5);
    EXPECT_EQ(field->get_wrappedLines(), fresh->get_wrappedLines());
    ASSERT_EQ(field->_charBoundaries.size(), fresh->_charBoundaries.size());
    for (size_t i = 0; i < fresh->_charBoundaries.size(); ++i) {
      const display::Rectangle& got = field->_charBoundaries[i];
      const display::Rectangle& want = fresh->_charBoundaries[i];
      ASSERT_TRUE(got.x == want.x && got.y == want.y && got.width == want.width && got.height == want.height)
          << "box " << i << ": " << got.x << "," << got.y << " " << got.width << "x" << got.height << " instead of "
          << want.x << "," << want.y << " " << want.width << "x" << want.height;
    }
    field->destroy();
    fresh->destroy();
  }
}

TEST_F(TextFieldLines, AKeyLaysOutTheSameInALongTextAsInAShortOne) {
  // The characters laid out for an edit: the lines around it, to measure
  // its boxes and to show it, whatever the text's length. Laid out whole,
  // the long text alone would be 10,000.
  constexpr int64_t kMostPerKey = 1200;
  int64_t shortKey = 0;
  for (size_t length : {size_t{100}, size_t{10000}}) {
    SCOPED_TRACE(length);
    auto field = fieldOf(words(length));
    int64_t most = 0;
    auto key = [&](uint32_t code, uint32_t character) {
      field->onKeyDown(code, character);
      most = std::max(most, field->laidOutByLastChange());
    };
    key('A', 'a');
    key(kBackspace, kBackspace);
    field->set_caretIndex(static_cast<int32_t>(length / 2));
    key('B', 'b');
    key(kBackspace, kBackspace);
    EXPECT_GT(most, 0);
    EXPECT_LE(most, kMostPerKey);
    if (length == 100) shortKey = most;
    // The long text's five full lines shown cost at most twice the short one's two.
    if (length == 10000) {
      EXPECT_LE(most, 2 * shortKey);
    }
    // Five lines are shown, however many the text wraps into.
    EXPECT_LE(field->textField->numLines(), 5);
    EXPECT_EQ(field->text, words(length));
    field->destroy();
  }
  EXPECT_GT(shortKey, 0);
}

// Every box of `field` where a field made afresh has it.
void expectSameBoxes(const BkUIInputText& field, const BkUIInputText& fresh) {
  EXPECT_EQ(field.get_wrappedLines(), fresh.get_wrappedLines());
  ASSERT_EQ(field._charBoundaries.size(), fresh._charBoundaries.size());
  for (size_t i = 0; i < fresh._charBoundaries.size(); ++i) {
    const display::Rectangle& got = field._charBoundaries[i];
    const display::Rectangle& want = fresh._charBoundaries[i];
    ASSERT_TRUE(got.x == want.x && got.y == want.y && got.width == want.width && got.height == want.height)
        << "box " << i << ": " << got.x << "," << got.y << " " << got.width << "x" << got.height << " instead of "
        << want.x << "," << want.y << " " << want.width << "x" << want.height;
  }
}


TEST_F(TextFieldLines, AKeyLaysOutTheSameInALongTextWithoutSpaces) {
  // No space to break at: one word, a letter repeated, CJK, a mark of no
  // width repeated. Typed at the
  // end and in the middle and taken back, on one line and on five: the
  // characters laid out for a key at 10,000 within twice those at 100, as
  // are the characters stepped through to make the part shown (a long run
  // of marks is shown by its first few), and the text, caret and boxes
  // where the keys leave them.
  struct Run {
    const char* what;
    std::string unit;  // repeated to the length
    // A key in the middle of wrapped lines of a word of letters of
    // different widths moves every later character to another place on its
    // line: the lines after it are wrapped again up to the last one shown
    // (the rest when asked for). Five lines shown against the three that
    // 100 characters fill: bounded by the cost at 1,000, where five are
    // shown too.
    bool boundedByFiveLinesInWrappedMiddle;
  };
  const Run runs[] = {
      {"one long word", "averyveryverylongwordthatneverends", true},
      {"one letter", "\xc3\xa9", false},
      {"CJK", "\xe4\xb8\xad", false},
      // Takes no room: the whole run fits on one line, shown whole.
      {"a direction mark", "\xe2\x80\xae", false},
  };
  for (const Run& run : runs) {
    for (bool middle : {false, true}) {
      for (int32_t lines : {1, 5}) {
        int64_t mostAt100 = 0, mostAt1000 = 0, steppedAt100 = 0;
        for (size_t length : {size_t{100}, size_t{1000}, size_t{10000}}) {
          SCOPED_TRACE(std::string(run.what) + (middle ? ", middle, " : ", end, ") + std::to_string(lines) +
                       " lines, " + std::to_string(length));
          std::u32string units = display::Utf8::decode(run.unit);
          std::u32string chars;
          while (chars.size() < length) chars += units;
          chars.resize(length);
          const std::string start = display::Utf8::encode(chars);
          auto field = fieldOf(start, lines);
          const auto caret = static_cast<int32_t>(middle ? length / 2 : length);
          field->set_caretIndex(caret);
          int64_t most = 0, stepped = 0;
          for (int key = 0; key < 6; ++key) {
            if (key % 2 == 0) {
              field->onTextInput(units.size() == 1 ? run.unit : "\xc3\xa9");
            } else {
              field->onKeyDown(kBackspace, kBackspace);
            }
            most = std::max(most, field->laidOutByLastChange());
            stepped = std::max(stepped, field->steppedByLastChange());
          }
          EXPECT_EQ(field->text, start);
          EXPECT_EQ(field->caretIndex, caret);
          EXPECT_GT(most, 0);
          if (length == 100) mostAt100 = most;
          if (length == 100) steppedAt100 = stepped;
          if (length == 1000) mostAt1000 = most;
          if (length == 10000) {
            EXPECT_LE(stepped, 2 * steppedAt100 + 32);
            if (run.boundedByFiveLinesInWrappedMiddle && middle && lines > 1) {
              EXPECT_LE(most, mostAt1000 + 16);
              // Measured and shown, the lines in view are each laid out
              // once, with the edited line and one cut short besides.
              const auto shown = static_cast<int64_t>(display::Utf8::decode(field->textField->text()).size());
              EXPECT_LE(most, 2 * shown + 2 * shown / lines) << "of " << shown << " shown";
            } else {
              EXPECT_LE(most, 2 * mostAt100 + 16);
            }
          }
          auto fresh = fieldOf(start, lines);
          expectSameBoxes(*field, *fresh);
          fresh->destroy();
          field->destroy();
        }
      }
    }
  }
}

TEST_F(TextFieldLines, KeysInAndAroundALongRunOfMarksShowWhatAFreshFieldShows) {
  // A run of marks of no width too long to show whole is shown by its first
  // few; a key that keeps it a run jumps over the rest of it rather than
  // stepping through it. Keys inside it, at its ends, beside it and
  // splitting it, one after another on one line and on five: after each the
  // field shows the characters, and has the boxes, of a field made with the
  // text; a key that leaves the run a run steps through no more than its
  // first few.
  const std::string mark = "\xe2\x80\xae";
  std::string marks;
  for (int i = 0; i < 2000; ++i) marks += mark;
  const std::string start = "ab" + marks + "cd";
  constexpr int64_t kFewSteps = 48;
  struct Key {
    const char* what;
    int32_t caret;  // -1: where it is
    std::function<void(BkUIInputText&)> press;
    // Steps through only the run's first few, on one line and on five (a
    // letter beside the run wraps its line again, which may change what
    // takes no room there: the run is looked through again).
    bool stepsFewOnOne, stepsFewOnFive;
  };
  // Letters come with their keys; marks as text input (no key carries them).
  const auto type = [](std::string s) {
    return [s](BkUIInputText& f) { s.size() == 1 ? typeInto(f, s) : f.onTextInput(s); };
  };
  const auto backspace = [](BkUIInputText& f) { f.onKeyDown(kBackspace, kBackspace); };
  const auto del = [](BkUIInputText& f) { f.onKeyDown(kDelete, 0); };
  const Key keys[] = {
      {"a mark at the run's end", 2002, type(mark), true, true},
      {"a mark inside it", 1000, type(mark), true, true},
      {"two marks inside it", -1, type(mark + mark), true, true},
      {"a backspace inside it", -1, backspace, true, true},
      {"a delete inside it", -1, del, true, true},
      {"a mark at its start", 2, type(mark), true, true},
      {"a letter before it", 1, type("y"), true, false},
      {"a letter after it", 2006, type("z"), true, false},
      {"a backspace of the last of it", 2006, backspace, true, true},
      {"a letter splitting it", 900, type("x"), false, false},
      {"a mark in its first part", 500, type(mark), false, false},
      {"the letter taken back", 902, backspace, false, false},
      {"a mark in the run joined again", 1500, type(mark), true, true},
      {"a backspace of a letter before it", 2, backspace, true, false},
      {"a mark after its end's letters", -2, type(mark), true, true},
  };
  for (int32_t lines : {1, 5}) {
    auto field = fieldOf(start, lines);
    for (const Key& key : keys) {
      SCOPED_TRACE(std::string(key.what) + ", " + std::to_string(lines) + " lines");
      if (key.caret >= 0) field->set_caretIndex(key.caret);
      if (key.caret == -2) field->set_caretIndex(field->get_length());
      const size_t length = field->text.size();
      key.press(*field);
      ASSERT_NE(field->text.size(), length);
      auto fresh = fieldOf(field->text, lines);
      fresh->set_caretIndex(field->caretIndex);
      ASSERT_GT(fresh->textField->text().size(), size_t{0});
      EXPECT_EQ(field->textField->text(), fresh->textField->text());
      EXPECT_LT(fresh->textField->text().size(), field->text.size());  // the run is shown by its first few
      expectSameBoxes(*field, *fresh);
      if (lines == 1 ? key.stepsFewOnOne : key.stepsFewOnFive) {
        EXPECT_LE(field->steppedByLastChange(), kFewSteps);
      }
      fresh->destroy();
      if (HasFatalFailure()) return;
    }
    field->destroy();
  }
}

TEST_F(TextFieldLines, ALongRunOfKeysAnywhereKeepsTextViewAndBoxesAsAFreshField) {
  // Keys in turn at places apart and close, with two- and four-byte
  // characters typed and taken away: after each the text is what the same
  // edits give, the field shows whole lines of it, and at the end every box
  // is where a field made with the text has it.
  std::string start = words(1500);
  start.replace(700, 1, "\xc3\xa9");        // a two-byte character
  start.replace(900, 1, "\xf0\x9f\x8e\xb5");  // a four-byte one
  auto field = fieldOf(start);
  std::u32string model = display::Utf8::decode(start);
  const uint32_t kLeft = 37;
  struct Key {
    int32_t caret;  // -1: where it is
    std::function<void()> press;
    std::function<void(size_t)> apply;  // the same edit on the model, at the caret
  };
  auto typed = [&](char c) {
    return Key{-1, [&field, c] { field->onKeyDown(static_cast<uint32_t>(std::toupper(c)), static_cast<uint32_t>(c)); },
               [&model, c](size_t at) { model.insert(at, 1, static_cast<char32_t>(c)); }};
  };
  auto composed = [&](const char* utf8, char32_t code) {
    return Key{-1, [&field, utf8] { field->onTextInput(utf8); },
               [&model, code](size_t at) { model.insert(at, 1, code); }};
  };
  const Key backspace{-1, [&field] { field->onKeyDown(kBackspace, kBackspace); },
                      [&model](size_t at) { if (at > 0) model.erase(at - 1, 1); }};
  const Key del{-1, [&field] { field->onKeyDown(kDelete, 0); },
                [&model](size_t at) { if (at < model.size()) model.erase(at, 1); }};
  const Key left{-1, [&field] { field->onKeyDown(kLeft, 0); }, [](size_t) {}};
  std::vector<Key> keys;
  for (int32_t place : {701, 902, 30, 1400, 1499}) {
    Key go = left;
    go.caret = place;
    keys.push_back(go);
    for (char c : std::string("ab ")) keys.push_back(typed(c));
    keys.push_back(composed("\xc3\xa9", U'\u00e9'));
    keys.push_back(backspace);
    keys.push_back(backspace);
    keys.push_back(composed("\xf0\x9f\x8e\xb5", U'\U0001f3b5'));
    keys.push_back(left);
    keys.push_back(del);
    keys.push_back(del);
    keys.push_back(backspace);
    for (char c : std::string("longer words here ")) keys.push_back(typed(c));
  }
  for (const Key& key : keys) {
    if (key.caret >= 0) field->set_caretIndex(key.caret + 1);
    const auto caret = static_cast<size_t>(field->caretIndex);
    key.press();
    key.apply(caret);
    ASSERT_EQ(field->text, display::Utf8::encode(model)) << "after a key at " << caret;
    const std::string& shown = field->textField->text();
    ASSERT_NE(field->text.find(shown), std::string::npos) << "the field shows a part of its text";
  }
  auto fresh = fieldOf(field->text);
  ASSERT_EQ(field->get_wrappedLines(), fresh->get_wrappedLines());
  ASSERT_EQ(field->_charBoundaries.size(), fresh->_charBoundaries.size());
  for (size_t i = 0; i < fresh->_charBoundaries.size(); ++i) {
    const display::Rectangle& got = field->_charBoundaries[i];
    const display::Rectangle& want = fresh->_charBoundaries[i];
    ASSERT_TRUE(got.x == want.x && got.y == want.y && got.width == want.width) << "box " << i;
  }
  field->destroy();
  fresh->destroy();
}

TEST_F(TextFieldLines, TheShownLinesFollowTheCaret) {
  auto field = fieldOf(words(2000));
  const int32_t lines = field->get_wrappedLines();
  ASSERT_GT(lines, 10);
  EXPECT_EQ(field->get_firstShownLine(), lines - 5);  // focus put the caret at the end
  const double lineHeight = field->_charBoundaries.front().height;
  auto caretOnField = [&] {
    return field->caret->y >= field->y && field->caret->y + lineHeight <= field->y + field->get_height() + 1;
  };
  EXPECT_TRUE(caretOnField());
  field->onKeyDown(kHome, 0);
  EXPECT_EQ(field->get_firstShownLine(), 0);
  EXPECT_EQ(field->caret->y, field->y + 2);
  EXPECT_EQ(field->textField->text().substr(0, 10), field->text.substr(0, 10));
  field->onKeyDown(kEnd, 0);
  EXPECT_EQ(field->get_firstShownLine(), lines - 5);
  EXPECT_TRUE(caretOnField());
  // A click on the second shown line puts the caret on that line.
  const int32_t index = field->getCharIndexAtPoint(5, 2 + lineHeight * 1.5);
  EXPECT_EQ(static_cast<int32_t>(field->_charBoundaries[static_cast<size_t>(index)].y),
            static_cast<int32_t>(2 + lineHeight * (lines - 4)));
  field->destroy();
}

TEST_F(TextFieldLines, BoxesAfterABreakATabOrANewLineCountAreAFreshFieldsOnes) {
  struct Case {
    const char* what;
    std::string text;
    int32_t lines;
    double width;
    std::function<void(BkUIInputText&)> change;
  };
  const Case cases[] = {
      // The tab's line, before: " " alone, the word cut after "T"; the cut
      // decided by the "p" the backspace takes.
      {"a tab re-wrapped by a backspace", " \t,.0123456789Top", 5, 78,
       [](BkUIInputText& f) { f.onKeyDown(kBackspace, kBackspace); }},
      {"a key after a line break on one line", "-\n", 1, 200, [](BkUIInputText& f) { typeInto(f, "d"); }},
      {"a key before a line break on one line", "ab\ncd", 1, 200,
       [](BkUIInputText& f) {
         f.set_caretIndex(1);
         typeInto(f, "xy");
       }},
      {"lines 1, then 4, then 0 (which keeps 4), then a key", words(300), 1, 200,
       [](BkUIInputText& f) {
         f.set_lines(4);
         f.set_lines(0);
         typeInto(f, "e");
       }},
      {"lines 4, then 1, then a key", words(300), 4, 200,
       [](BkUIInputText& f) {
         f.set_lines(1);
         typeInto(f, "e");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto field = fieldOf(c.text, c.lines, c.width);
    c.change(*field);
    auto fresh = fieldOf(field->text, field->lines, c.width);
    expectSameBoxes(*field, *fresh);
    field->destroy();
    fresh->destroy();
  }
}

TEST_F(TextFieldLines, RandomKeysLeaveTheBoxesOfAFreshField) {
  // Pieces of the texts set and typed: words, a word longer than a line, no
  // space at all (CJK, a letter repeated, a direction mark), tabs and breaks
  // (set only: typed control characters are refused).
  const std::vector<std::string> pieces = {"tempo ", "lane", " ", "\t", "\n", "\r\n", "\xc3\xa9",
                                           "\xe4\xb8\xad\xe4\xb8\xad", "\xe2\x80\xae", "W", "0123456789",
                                           "averyveryverylongwordthatwraps", "mmmmmmmm", ",."};
  const std::vector<std::string> typed = {"a", " ", "W", "\xc3\xa9", "\xe4\xb8\xad", "\xe2\x80\xae", "-"};
  std::mt19937 random(8585);
  const auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
  constexpr int kRuns = 60;
  constexpr int kKeys = 40;
  for (int run = 0; run < kRuns; ++run) {
    const double width = std::vector<double>{78, 120, 200}[pick(3)];
    const int32_t lineCount = std::vector<int32_t>{1, 1, 4, 5}[pick(4)];
    const double spacing = pick(4) == 0 ? 0.5 : 0;
    std::string text;
    for (size_t n = 4 + pick(30); n > 0; --n) text += pieces[pick(pieces.size())];
    // Often a line of a space and a word about as wide as a line to end it: taken
    // back a key at a time, the word comes to fit after the space.
    if (pick(2) == 0) text += "\n " + std::string(8 + pick(14), "mW0"[pick(3)]);
    const auto made = [&](const std::string& content, int32_t count) {
      auto field = fieldOf(content, count, width);
      display::TextFormat format;
      format.letterSpacing = spacing;
      field->textField->setDefaultTextFormat(format);
      field->set_text(field->text);  // measured in the spaced look
      return field;
    };
    auto field = made(text, lineCount);
    size_t backspaces = 0;  // a run of them still to press, each compared
    for (int key = 0; key < kKeys; ++key) {
      const int32_t length = field->get_length();
      switch (backspaces > 0 ? 1 : pick(8)) {
        case 0: field->set_caretIndex(static_cast<int32_t>(pick(static_cast<size_t>(length) + 1))); break;
        case 1:
          // From the end, often: a word split over lines loses its last piece.
          if (backspaces == 0) {
            backspaces = 1 + pick(12);
            if (pick(2) == 0) field->set_caretIndex(length);
          }
          --backspaces;
          field->onKeyDown(kBackspace, kBackspace);
          break;
        case 2: field->onKeyDown(kDelete, 0); break;
        case 3: field->set_lines(std::vector<int32_t>{0, 1, 4}[pick(3)]); break;
        case 4: field->set_text(field->text + pieces[pick(pieces.size())]); break;
        default: {
          const std::string& c = typed[pick(typed.size())];
          if (c.size() == 1) {
            field->onKeyDown(static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c[0]))),
                             static_cast<uint32_t>(c[0]));
          } else {
            field->onTextInput(c);
          }
        }
      }
      auto fresh = made(field->text, field->lines);
      SCOPED_TRACE("run " + std::to_string(run) + ", key " + std::to_string(key) + ", " +
                   std::to_string(field->lines) + " lines: \"" + field->text + "\"");
      expectSameBoxes(*field, *fresh);
      fresh->destroy();
      if (HasFatalFailure()) return;
    }
    field->destroy();
  }
}

TEST_F(TextFieldLines, KeysInLongWordsLeaveTheBoxesOfAFreshFieldWhateverIsAskedBetween) {
  // Texts of long words that wrap at every line and run far past the lines
  // shown: a key wraps only up to the shown lines, the rest when something
  // asks. Keys pile up on a text wrapped in part (checked only now and
  // then), with queries between them that need the lines further on; every
  // check finds the boxes, lines and caret line of a fresh field.
  const std::vector<std::string> pieces = {"averyveryverylongwordthatwraps", "mWi0", "\xe4\xb8\xad\xe4\xb8\xad", "\xc3\xa9",
                                           "\n", "\r\n", " ", "\t"};
  const std::vector<std::string> typed = {"a", "W", "i", "\xc3\xa9", "\xe4\xb8\xad", "-"};
  std::mt19937 random(8586);
  const auto pick = [&](size_t count) { return static_cast<size_t>(random() % count); };
  constexpr int kRuns = 24;
  constexpr int kKeys = 60;
  for (int run = 0; run < kRuns; ++run) {
    const double width = std::vector<double>{78, 120, 200}[pick(3)];
    const int32_t lineCount = std::vector<int32_t>{2, 4, 5}[pick(3)];
    std::string text;
    while (text.size() < 800) text += pieces[pick(pieces.size() - (pick(6) == 0 ? 0 : 4))];
    auto field = fieldOf(text, lineCount, width);
    field->set_caretIndex(static_cast<int32_t>(pick(static_cast<size_t>(field->get_length()))));
    for (int key = 0; key < kKeys; ++key) {
      const int32_t length = field->get_length();
      switch (pick(10)) {
        case 0: field->set_caretIndex(static_cast<int32_t>(pick(static_cast<size_t>(length) + 1))); break;
        case 1: field->onKeyDown(kBackspace, kBackspace); break;
        case 2: field->onKeyDown(kDelete, 0); break;
        case 3: (void)field->getCharBoundaries(static_cast<int32_t>(pick(static_cast<size_t>(length) + 1))); break;
        case 4: (void)field->getCharIndexAtPoint(5, 2 + 10.0 * static_cast<double>(pick(8))); break;
        default: {
          const std::string& c = typed[pick(typed.size())];
          if (c.size() == 1) {
            field->onKeyDown(static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(c[0]))),
                             static_cast<uint32_t>(c[0]));
          } else {
            field->onTextInput(c);
          }
        }
      }
      if (key % 15 != 14) continue;
      auto fresh = fieldOf(field->text, lineCount, width);
      SCOPED_TRACE("run " + std::to_string(run) + ", key " + std::to_string(key));
      expectSameBoxes(*field, *fresh);
      // The lines shown start at the first shown line's first character and
      // hold the caret's line.
      const BkCharBoxes& boxes = fresh->_charBoundaries;
      const double top = 2 + field->get_firstShownLine() * boxes[0].height;
      const size_t firstShown = boxes.partitionPoint(0, [&](const display::Rectangle& r) { return r.y < top; });
      const std::u32string chars = display::Utf8::decode(field->text);
      const std::string shown = field->textField->text();
      EXPECT_EQ(display::Utf8::encode(chars.substr(firstShown)).substr(0, shown.size()), shown);
      const size_t caret = std::min(static_cast<size_t>(field->caretIndex), boxes.size() - 1);
      EXPECT_GE(boxes[caret].y, top);
      EXPECT_LT(boxes[caret].y, top + lineCount * boxes[0].height);
      fresh->destroy();
      if (HasFatalFailure()) return;
    }
    field->destroy();
  }
}

}  // namespace
}  // namespace brindlekit::test

namespace brindlekit::test {
namespace {

std::string longWord(size_t length) { return repeatedTo("averyveryverylongwordthatneverends", length); }

std::vector<uint32_t> graphicPixels(const BkText& text) {
  const display::BitmapData& bitmap = *text.graphic->bitmap;
  return std::vector<uint32_t>(bitmap.pixels(), bitmap.pixels() + bitmap.width() * bitmap.height());
}

TEST_F(TextFieldLines, KeysPaintWhatAFreshFieldOfTheShownLinesPaints) {
  // Keys anywhere in a long word and in words, each drawn: the field's
  // pixels (repainted row by row, glyphs moved along their lines) are those
  // of a field made with the lines it shows.
  std::mt19937 random(8585);
  const uint32_t kLeft = 37, kRight = 39;
  for (const std::string& start : {longWord(3000), words(3000)}) {
    auto field = fieldOf(start, 5, 300);
    field->set_caretIndex(1500);
    field->draw();
    for (int key = 0; key < 120; ++key) {
      switch (random() % 7) {
        case 0: field->onTextInput("\xc3\xa9"); break;
        case 1: typeInto(*field, "w"); break;
        case 2: typeInto(*field, "i"); break;
        case 3: field->onKeyDown(kBackspace, kBackspace); break;
        case 4: field->onKeyDown(kDelete, 0); break;
        case 5: field->onKeyDown(kLeft, 0); break;
        default: field->onKeyDown(kRight, 0);
      }
      if (key % 40 == 39) field->set_caretIndex(static_cast<int32_t>(random() % 3000));
      field->draw();
      auto fresh = fieldOf(field->textField->text(), 5, 300);
      fresh->draw();
      ASSERT_EQ(fresh->textField->text(), field->textField->text()) << "key " << key;
      ASSERT_EQ(field->graphic->bitmap->width(), fresh->graphic->bitmap->width()) << "key " << key;
      ASSERT_EQ(field->graphic->bitmap->height(), fresh->graphic->bitmap->height()) << "key " << key;
      ASSERT_EQ(graphicPixels(*field), graphicPixels(*fresh)) << "key " << key;
      fresh->destroy();
    }
    field->destroy();
  }
}

TEST_F(TextFieldLines, AKeyInALongWordBlendsAFewGlyphsAShownLineHoweverLongTheText) {
  // A key in the middle of a long word moves every later glyph of the shown
  // lines (all five at 10,000 characters, three at 100): the repaint moves
  // their pixels along instead of blending them again, so a key blends the
  // glyph typed and the one each line passes to the next, not the lines.
  constexpr int kKeys = 10;
  for (size_t length : {size_t{100}, size_t{10000}}) {
    SCOPED_TRACE(length);
    auto field = fieldOf(longWord(length), 5, 300);
    field->set_caretIndex(static_cast<int32_t>(length / 2));
    field->draw();
    size_t blended = 0;
    for (int key = 0; key < kKeys; ++key) {
      if (key % 2 == 0) {
        field->onTextInput("\xc3\xa9");
      } else {
        field->onKeyDown(kBackspace, kBackspace);
      }
      field->draw();
      blended += field->marksBlendedByLastPaint();
    }
    EXPECT_EQ(field->text, longWord(length));
    EXPECT_GT(blended, 0u);
    const auto shownLines = static_cast<size_t>(std::min(5, field->get_wrappedLines()));
    if (length == 10000) {
      EXPECT_EQ(shownLines, 5u);
    }
    EXPECT_LE(blended, kKeys * 2 * shownLines);
    field->destroy();
  }
}

TEST_F(TextFieldLines, AKeyInALongWordLaysOutTheShownLinesOnce) {
  // A key in the middle of a long word moves every later character of the
  // shown lines to another place on its line: they are all wrapped again.
  // The measure wraps them and the field shows them from the same layout:
  // per key about the shown characters and a line cut short, however long
  // the text, and the field lays out none of them again (the view starts
  // at the caret's line, where the measure starts). The boxes stay a fresh
  // field's.
  constexpr int kKeys = 10;
  for (size_t length : {size_t{100}, size_t{10000}}) {
    SCOPED_TRACE(length);
    auto field = fieldOf(longWord(length), 5, 300);
    field->set_caretIndex(static_cast<int32_t>(length / 2));
    int64_t most = 0;
    size_t shownMost = 0, fieldLaidOutMost = 0;
    for (int key = 0; key < kKeys; ++key) {
      if (key % 2 == 0) {
        field->onTextInput("\xc3\xa9");
      } else {
        field->onKeyDown(kBackspace, kBackspace);
      }
      field->draw();
      const display::TextLayout& shown = field->textField->layout();
      most = std::max(most, field->laidOutByLastChange());
      shownMost = std::max(shownMost, shown.textLength());
      fieldLaidOutMost = std::max(fieldLaidOutMost, shown.laidOutCharacters());
    }
    EXPECT_EQ(field->text, longWord(length));
    const auto shown = static_cast<int64_t>(shownMost);
    if (length == 10000) {
      EXPECT_EQ(field->textField->layout().lines().size(), 5u);
    }
    EXPECT_LE(most, shown + shown / 5 + 40) << "of " << shown << " shown";
    EXPECT_EQ(fieldLaidOutMost, 0u);
    auto fresh = fieldOf(field->text, 5, 300);
    fresh->set_caretIndex(field->caretIndex);
    expectSameBoxes(*field, *fresh);
    fresh->destroy();
    field->destroy();
  }
}

}  // namespace
}  // namespace brindlekit::test
