// A field whose text changed lays out again only the lines around the
// change; what it gives must be what laying the new text out whole gives:
// the same lines (breaks, metrics, baselines) and glyphs (places, lines).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "display/text/Font.h"
#include "display/text/TextField.h"
#include "display/text/Utf8.h"
#include "tests/runtime/FaultCases.h"

namespace display {
namespace {

std::string words(std::size_t length) {
  static const std::string kWords = "tempo chart lane beat note hold step song week ";
  std::string text;
  while (text.size() < length) text += kWords;
  text.resize(length);
  return text;
}

// `text` with `piece` put in at byte `at`, made by appends (GCC 12 warns
// falsely about the bound of an insert into a long string).
std::string insertedAt(const std::string& text, std::size_t at, const std::string& piece) {
  std::string out;
  out.append(text, 0, at).append(piece).append(text, at, std::string::npos);
  return out;
}

struct Look {
  const char* what;
  std::function<void(TextField&)> apply;
};

rt::Ref<TextField> fieldWith(const Look& look, const std::string& text) {
  auto field = rt::make<TextField>();
  TextFormat format;
  format.font = "DejaVu Sans";
  format.size = 11;
  field->setDefaultTextFormat(format);
  field->setWidth(160);
  field->setWordWrap(true);
  field->setMultiline(true);
  look.apply(*field);
  field->setText(text);
  return field;
}

void expectSameLayout(const TextLayout& got, const TextLayout& want) {
  ASSERT_EQ(got.lines().size(), want.lines().size());
  for (std::size_t k = 0; k < want.lines().size(); ++k) {
    const TextLayout::Line& a = got.lines()[k];
    const TextLayout::Line& b = want.lines()[k];
    ASSERT_TRUE(a.begin == b.begin && a.end == b.end && a.baseline == b.baseline && a.top == b.top &&
                a.metrics.x == b.metrics.x && a.metrics.width == b.metrics.width &&
                a.metrics.height == b.metrics.height)
        << "line " << k << ": " << a.begin << "-" << a.end << " at " << a.baseline << " instead of " << b.begin << "-"
        << b.end << " at " << b.baseline;
  }
  ASSERT_EQ(got.glyphs().size(), want.glyphs().size());
  for (std::size_t g = 0; g < want.glyphs().size(); ++g) {
    const TextLayout::Glyph& a = got.glyphs()[g];
    const TextLayout::Glyph& b = want.glyphs()[g];
    ASSERT_TRUE(a.code == b.code && a.charIndex == b.charIndex && a.x == b.x && a.advance == b.advance &&
                a.line == b.line)
        << "glyph " << g << ": character " << a.charIndex << " line " << a.line << " x " << a.x << " instead of "
        << b.charIndex << " line " << b.line << " x " << b.x;
  }
  EXPECT_EQ(got.textWidth(), want.textWidth());
  EXPECT_EQ(got.textHeight(), want.textHeight());
}

class TextRelayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Font::find("DejaVu Sans", false, false)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
};

TEST_F(TextRelayoutTest, AnEditedTextIsLaidOutAsTheNewTextWouldBe) {
  const std::string base = words(400) + "\nshort line\n\r\nlast paragraph " + words(120);
  struct Edit {
    const char* what;
    std::function<std::string(const std::string&)> change;
  };
  const auto at = [](std::size_t index, std::size_t erase, const std::string& put) {
    return [=](const std::string& s) {
      std::string out = s;
      out.replace(index, erase, put);
      return out;
    };
  };
  const Edit edits[] = {
      {"a letter typed in the middle", at(200, 0, "x")},
      {"a letter taken from the middle", at(200, 1, "")},
      {"a long word that pushes lines down", at(40, 0, "averyveryverylongwordthatwraps")},
      {"the first word of a line shortened (the line before takes it)", at(29, 3, "")},
      {"a space that splits a word", at(203, 0, " ")},
      {"a line break typed", at(150, 0, "\n")},
      {"a line break taken away", at(400, 1, "")},
      {"a carriage return before a line break", at(411, 0, "\r")},
      {"the break pair split", at(413, 0, "q")},
      {"typed at the very start", at(0, 0, "Start ")},
      {"typed at the very end", at(base.size(), 0, " end")},
      {"the last character taken", at(base.size() - 1, 1, "")},
      {"a break typed at the end", at(base.size(), 0, "\n")},
      {"everything replaced", [](const std::string&) { return std::string("new"); }},
      {"emptied", [](const std::string&) { return std::string(); }},
      {"one wide character for a narrow one", at(300, 1, "\xe2\x96\x88")},
  };
  const Look looks[] = {
      {"wrapped, left", [](TextField&) {}},
      {"wrapped, centred",
       [](TextField& f) {
         TextFormat c;
         c.align = TextFormatAlign::Center;
         f.setDefaultTextFormat(c);
       }},
      {"wrapped, right, leading, spacing, margins and an indent",
       [](TextField& f) {
         TextFormat c;
         c.align = TextFormatAlign::Right;
         c.leading = 3;
         c.letterSpacing = 0.5;
         c.leftMargin = 4;
         c.rightMargin = 6;
         c.indent = 10;
         f.setDefaultTextFormat(c);
       }},
      {"lines without wrapping", [](TextField& f) { f.setWordWrap(false); }},
      {"height following the text", [](TextField& f) { f.setAutoSize(TextFieldAutoSize::Left); }},
  };
  for (const Look& look : looks) {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(std::string(look.what) + ": " + edit.what);
      auto edited = fieldWith(look, base);
      edited->layout();
      const std::string text = edit.change(base);
      edited->setText(text);
      auto fresh = fieldWith(look, text);
      expectSameLayout(edited->layout(), fresh->layout());
      EXPECT_EQ(edited->height(), fresh->height());
    }
  }
}

TEST_F(TextRelayoutTest, ChangesBetweenLayoutsAddUp) {
  const Look plain{"plain", [](TextField&) {}};
  const std::string base = words(600);
  auto edited = fieldWith(plain, base);
  edited->layout();
  // Three changes far apart before the next layout: it keeps only what all three left.
  std::string text = base;
  text = insertedAt(text, 500, "late ");
  edited->setText(text);
  text.erase(20, 6);
  edited->setText(text);
  text = insertedAt(text, 300, "\nmiddle\n");
  edited->setText(text);
  auto fresh = fieldWith(plain, text);
  expectSameLayout(edited->layout(), fresh->layout());
}

TEST_F(TextRelayoutTest, AnEditLaysOutTheLinesAroundItNotTheWholeText) {
  const Look plain{"plain", [](TextField&) {}};
  const std::string base = words(10000);
  auto edited = fieldWith(plain, base);
  EXPECT_EQ(edited->layout().laidOutCharacters(), base.size());
  const std::string text = insertedAt(base, 5000, "z");
  edited->setText(text);
  const std::size_t laidOut = edited->layout().laidOutCharacters();
  EXPECT_GT(laidOut, 0u);
  EXPECT_LT(laidOut, 200u);  // about the changed line and the one before it
  auto fresh = fieldWith(plain, text);
  expectSameLayout(edited->layout(), fresh->layout());
}

TEST_F(TextRelayoutTest, FormatsOrFontsChangedSinceTheLayoutLayItOutWhole) {
  const Look plain{"plain", [](TextField&) {}};
  const std::string base = words(3000);
  struct Case {
    const char* what;
    std::function<void(TextField&)> between;
  };
  const Case cases[] = {
      {"a format on part of the text",
       [](TextField& f) {
         TextFormat big;
         big.size = 20;
         f.setTextFormat(big, 10, 40);
       }},
      {"a new default format",
       [](TextField& f) {
         TextFormat big;
         big.size = 15;
         f.setDefaultTextFormat(big);
       }},
      {"a new width", [](TextField& f) { f.setWidth(220); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto edited = fieldWith(plain, base);
    edited->layout();
    c.between(*edited);
    const std::string text = insertedAt(base, 1500, "y");
    edited->setText(text);
    const TextLayout& layout = edited->layout();
    EXPECT_EQ(layout.laidOutCharacters(), text.size());
    // The same look, made at once, with the new text.
    auto fresh = fieldWith(plain, base);
    c.between(*fresh);
    fresh->setText(text);
    expectSameLayout(layout, fresh->layout());
  }
}

TEST_F(TextRelayoutTest, LayingOutAnotherTextLeavesTheFieldsOwn) {
  const Look plain{"plain", [](TextField&) {}};
  auto field = fieldWith(plain, words(500));
  const std::size_t lines = field->layout().lines().size();
  const TextLayout& piece = field->layoutOfText("song week tempo");
  EXPECT_EQ(piece.lines().size(), 1u);
  EXPECT_EQ(piece.textLength(), 15u);
  EXPECT_EQ(field->text(), words(500));
  EXPECT_EQ(field->layout().lines().size(), lines);
  auto fresh = fieldWith(plain, "song week tempo");
  expectSameLayout(field->layoutOfText("song week tempo"), fresh->layout());
}

// A recorded run of edits: "look" lines (format, box and wrapping), "text"
// and "edit at C erase N put S" lines (characters; S and the text with \x
// escapes) and "layout" lines (the field laid out there). Played into one
// field, then compared with a fresh field given the last look and text.
class RecordedEdits {
 public:
  void play(const std::string& recording) {
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string verb;
      words >> verb;
      if (verb == "look") {
        look(words);
      } else if (verb == "text") {
        chars_ = Utf8::decode(quoted(line));
        set(*edited_);
        edited_->layout();  // a text set is laid out before it is edited
      } else if (verb == "edit") {
        std::string at, erase;
        std::size_t index = 0, count = 0;
        words >> at >> index >> erase >> count;
        ASSERT_LE(index + count, chars_.size()) << line;
        chars_.replace(index, count, Utf8::decode(quoted(line)));
        set(*edited_);
      } else if (verb == "layout") {
        edited_->layout();
      }
    }
  }
  const TextField& edited() const { return *edited_; }
  rt::Ref<TextField> fresh() const {
    auto field = rt::make<TextField>();
    apply(*field);
    set(*field);
    return field;
  }

 private:
  static std::string quoted(const std::string& line) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    std::string out;
    for (std::size_t i = open + 1; i < close; ++i) {
      if (line[i] == '\\' && i + 3 < close && line[i + 1] == 'x') {
        out += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        out += line[i];
      }
    }
    return out;
  }
  void look(std::istringstream& words) {
    std::string name, margins;
    int align = 0, bold = 0, italic = 0, wrap = 0, multiline = 0, autoSize = 0;
    double size = 0, leading = 0, spacing = 0, indent = 0;
    words >> name >> align >> name >> size >> name >> leading >> name >> spacing >> name >> margins >> name >>
        indent >> name >> width_ >> name >> bold >> name >> italic >> name >> wrap >> name >> multiline >> name >>
        autoSize >> name;
    std::getline(words >> std::ws, format_.font.emplace());
    format_.align = static_cast<TextFormatAlign>(align);
    format_.size = size;
    format_.leading = leading;
    format_.letterSpacing = spacing;
    format_.leftMargin = std::stod(margins.substr(0, margins.find('/')));
    format_.rightMargin = std::stod(margins.substr(margins.find('/') + 1));
    format_.indent = indent;
    format_.bold = bold != 0;
    format_.italic = italic != 0;
    wrap_ = wrap != 0;
    multiline_ = multiline != 0;
    autoSize_ = static_cast<TextFieldAutoSize>(autoSize);
    apply(*edited_);
  }
  void apply(TextField& field) const {
    field.setDefaultTextFormat(format_);
    field.setWidth(width_);
    field.setWordWrap(wrap_);
    field.setMultiline(multiline_);
    field.setAutoSize(autoSize_);
  }
  void set(TextField& field) const { field.setText(Utf8::encode(chars_)); }

  rt::Ref<TextField> edited_ = rt::make<TextField>();
  TextFormat format_;
  double width_ = 100;
  bool wrap_ = false, multiline_ = false;
  TextFieldAutoSize autoSize_ = TextFieldAutoSize::None;
  std::u32string chars_;
};

TEST_F(TextRelayoutTest, TakingTheLastCharacterKeepsNoLineTooMany) {
  for (const char* name : {"text-edit-last-character-11941.txt", "text-edit-last-character-12263.txt",
                           "text-edit-last-character-12540.txt"}) {
    SCOPED_TRACE(name);
    RecordedEdits run;
    run.play(faulttest::text(name));
    expectSameLayout(run.edited().layout(), run.fresh()->layout());
  }
}

// Pieces the random edits put in: words, a word longer than any line, no
// space at all (CJK, one letter repeated, a direction mark), tabs, spaces
// and every kind of break.
const char* const kPieces[] = {"tempo ", "lane", " ", "  ", "\t", "\n", "\r", "\r\n", "\xc3\xa9",
                               "\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad", "\xe2\x80\xae", "W",
                               "averyveryverylongwordthatwrapsaroundtheboxwidth", "mmmmmmmmmmmmmmmm", "0123456789",
                               ",.", "\xc2\xa0", "\xe2\x80\x8b"};

// A format of one of the looks the random tests lay out in (size, alignment,
// leading, spacing and margins), drawn through `pick` (a number below its
// argument) in that order.
template <typename Pick>
TextFormat randomLookFormat(Pick& pick) {
  TextFormat format;
  format.font = "DejaVu Sans";
  format.size = std::vector<double>{8, 12, 40}[pick(3)];
  format.align = static_cast<TextFormatAlign>(pick(6));
  format.leading = static_cast<double>(pick(3));
  format.letterSpacing = pick(4) == 0 ? 0.5 : 0;
  format.leftMargin = pick(3) == 0 ? 12 : 0;
  format.rightMargin = pick(3) == 0 ? 28 : 0;
  return format;
}

TEST_F(TextRelayoutTest, RandomEditsLayOutAsAFreshTextInEveryLook) {
  std::mt19937 random(85);
  const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  constexpr int kRuns = 300;
  constexpr int kEditsPerRun = 40;
  for (int run = 0; run < kRuns; ++run) {
    TextFormat format = randomLookFormat(pick);
    format.indent = std::vector<double>{0, 0, 10, -9}[pick(4)];
    format.bold = pick(2) == 0;
    const double width = std::vector<double>{61.5, 160, 300}[pick(3)];
    const bool wrap = pick(4) != 0;
    const bool multiline = pick(2) == 0;
    const auto look = [&](TextField& field) {
      field.setDefaultTextFormat(format);
      field.setWidth(width);
      field.setWordWrap(wrap);
      field.setMultiline(multiline);
    };
    auto edited = rt::make<TextField>();
    look(*edited);
    // A text of several lines to start from: a text of one or two is laid out whole.
    std::u32string chars;
    for (int piece = 0; piece < 30; ++piece) chars += Utf8::decode(kPieces[pick(std::size(kPieces))]);
    edited->setText(Utf8::encode(chars));
    edited->layout();
    for (int edit = 0; edit < kEditsPerRun; ++edit) {
      const std::size_t at = chars.empty() ? 0 : pick(chars.size() + 1);
      // Takes the last character often: the place an edit most often is.
      const std::size_t erase = pick(3) == 0 ? std::min<std::size_t>(chars.size() - at, 1 + pick(4)) : 0;
      const std::u32string put = pick(3) == 0 ? U"" : Utf8::decode(kPieces[pick(std::size(kPieces))]);
      // Or keys taken from the end one by one, each laid out: a word split
      // over lines loses its last piece.
      const std::size_t backspaces = pick(3) == 0 ? std::min<std::size_t>(chars.size(), 1 + pick(12)) : 0;
      if (backspaces == 0) chars.replace(at, erase, put);
      for (std::size_t key = 0; key <= backspaces; ++key) {
        if (key > 0) chars.pop_back();
        edited->setText(Utf8::encode(chars));
        if (key == 0 && backspaces > 0) continue;
        if (backspaces == 0 && pick(3) == 0) continue;  // edits between layouts add up
        auto fresh = rt::make<TextField>();
        look(*fresh);
        fresh->setText(Utf8::encode(chars));
        SCOPED_TRACE("run " + std::to_string(run) + ", edit " + std::to_string(edit) + ": \"" +
                     Utf8::encode(chars) + "\"");
        expectSameLayout(edited->layout(), fresh->layout());
        if (HasFatalFailure()) return;
      }
    }
  }
}

// A field shows a part of a longer text, starting at one of its lines (a
// text field of many lines shows the few in view): the lines laid out for
// pieces of the longer text, kept and offered, stand in for the part's own
// where they are its own; what the field lays out is what a field given
// only the part lays out, whatever was kept and wherever the part ends.
TEST_F(TextRelayoutTest, APartOfALongerTextTakingItsLinesLaysOutAsTheFreshPart) {
  std::mt19937 random(8586);
  const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  constexpr int kRuns = 400;
  int runsTaking = 0;
  for (int run = 0; run < kRuns; ++run) {
    TextFormat format = randomLookFormat(pick);
    format.indent = pick(6) == 0 ? 10 : 0;
    const double width = std::vector<double>{61.5, 160, 300}[pick(3)];
    const bool wrap = pick(5) != 0;
    const bool fitted = pick(8) == 0;
    const auto look = [&](TextField& field) {
      field.setDefaultTextFormat(format);
      field.setWidth(width);
      field.setWordWrap(wrap);
      field.setMultiline(true);
      if (fitted) field.setAutoSize(TextFieldAutoSize::Left);
    };
    std::u32string chars;
    for (int piece = 0; piece < 60; ++piece) chars += Utf8::decode(kPieces[pick(std::size(kPieces))]);
    auto whole = rt::make<TextField>();
    look(*whole);
    whole->setText(Utf8::encode(chars));
    const std::vector<TextLayout::Line> lines = whole->layout().lines();
    SCOPED_TRACE("run " + std::to_string(run) + ": \"" + Utf8::encode(chars) + "\"");

    auto field = rt::make<TextField>();
    look(*field);
    // What the field showed before: another part, so some runs lay out again only around a change.
    const std::size_t before = lines[pick(lines.size())].begin;
    field->setText(Utf8::encode(chars.substr(before, pick(chars.size() - before + 1))));
    field->layout();
    // Pieces from line starts, in order, each keeping its lines but a last one cut short.
    std::size_t line = pick(lines.size());
    for (int piece = 0; piece < 3 && line < lines.size(); ++piece) {
      const std::size_t start = lines[line].begin;
      const std::size_t length = std::min(chars.size() - start, 1 + pick(3 * 60));
      const TextLayout& laid = field->layoutOfText(Utf8::encode(chars.substr(start, length)));
      const bool toEnd = start + length == chars.size();
      const std::size_t count = toEnd ? laid.lines().size() : laid.lines().size() - 1;
      // (An indent goes to the first line of each piece: those are no lines of the text.)
      for (std::size_t k = 0; k < count && *format.indent == 0; ++k) {
        ASSERT_EQ(start + laid.lines()[k].begin, lines[line + k].begin) << "the pieces are the text's lines";
      }
      field->keepPieceLines(count, start);
      line += count + pick(2);  // now and then a line laid out by no piece
    }
    // The part: from a line start to a line's end (as a field of lines
    // shows them), or to anywhere.
    const std::size_t first = pick(lines.size());
    const std::size_t from = lines[first].begin;
    const std::size_t to = pick(2) == 0 ? lines[first + pick(lines.size() - first)].end
                                       : from + pick(chars.size() - from + 1);
    const std::u32string part = chars.substr(from, to - from);
    if (pick(10) == 0) {
      // Restyled since the pieces were laid out: they are no lines of the part now.
      format.size = *format.size + 1;
      field->setDefaultTextFormat(format);
    }
    field->offerKeptLines(from);
    field->setText(Utf8::encode(part));
    const TextLayout& got = field->layout();
    field->forgetKeptLines();
    auto fresh = rt::make<TextField>();
    look(*fresh);
    fresh->setText(Utf8::encode(part));
    SCOPED_TRACE("the part " + std::to_string(from) + " to " + std::to_string(to));
    expectSameLayout(got, fresh->layout());
    for (std::size_t k = 0; k < got.lines().size(); ++k) {
      ASSERT_EQ(got.lines()[k].decidedBy, fresh->layout().lines()[k].decidedBy) << "line " << k;
    }
    EXPECT_EQ(field->height(), fresh->height());
    if (HasFatalFailure()) return;
    if (got.laidOutCharacters() + part.size() / 4 < part.size()) ++runsTaking;
  }
  // Most of the part taken in a good share of the runs: the test shows what taking gives.
  EXPECT_GT(runsTaking, kRuns / 10);
}

}  // namespace
}  // namespace display
