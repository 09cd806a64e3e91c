// Typing into a focused 5-line text field that already holds 100, 1,000 or
// 10,000 characters: one character, then Backspace, so the text keeps its
// length. At the end of the text (where the caret goes on focus) and in its
// middle; a one-line field beside it for comparison. The texts ("text"):
// 0 words; 1 no space at all, a run of one letter, where the first
// difference a key makes is found at the run's end wherever the key went;
// 2 one long word of letters of different widths, where a key in the middle
// moves every later character on its line; 3 a run of a zero-width mark,
// which never fills a line. A key costs the same in a long text as in a
// short one.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/UIBenchEngine.h"
#include "brindlekit/addons/ui/BkUIInputText.h"

namespace {

using namespace brindlekit;

std::string words(int64_t length) {
  static const std::string kWords = "tempo chart lane beat note hold step song week ";
  std::string text;
  while (static_cast<int64_t>(text.size()) < length) text += kWords;
  text.resize(static_cast<size_t>(length));
  return text;
}

// `unit` (UTF-8, of `unitChars` characters) repeated to `length` characters.
std::string repeated(const std::string& unit, int64_t unitChars, int64_t length) {
  std::string text;
  for (int64_t i = 0; i < length / unitChars; ++i) text += unit;
  return text;
}

// The text of kind `kind` (see above), `length` characters long or a little less.
std::string textOf(int64_t kind, int64_t length) {
  switch (kind) {
    case 0: return words(length);
    case 1: return repeated("\xc3\xa9", 1, length);
    case 2: return repeated("averyveryverylongwordthatneverends", 34, length);
    default: return repeated("\xe2\x80\xae", 1, length);
  }
}

void BM_TypingIntoField(benchmark::State& state) {
  bench::UIBenchEngine engine;
  const int64_t kind = state.range(3);
  auto field = rt::make<BkUIInputText>(0, 0, 300, textOf(kind, state.range(0)));
  field->set_lines(static_cast<int32_t>(state.range(2)));
  field->set_hasFocus(true);
  if (state.range(1) == 1) field->set_caretIndex(static_cast<int32_t>(field->get_length() / 2));
  const int64_t length = field->get_length();
  auto key = [&](int64_t i) {
    if (i % 2 == 1) {
      field->onKeyDown(8, 8);
    } else if (kind == 0) {
      field->onKeyDown('A', 'a');
    } else {
      field->onTextInput(kind == 3 ? "\xe2\x80\xae" : "\xc3\xa9");  // no key carries these
    }
    field->draw();  // the picture as the next frame shows it
  };
  for (int i = 0; i < 20; ++i) key(i);
  int64_t keys = 0;
  int64_t laidOut = 0;
  int64_t blended = 0;
  for (auto _ : state) {
    key(keys++);
    laidOut += field->laidOutByLastChange();
    blended += static_cast<int64_t>(field->marksBlendedByLastPaint());
  }
  const auto perKey = [keys](int64_t total) { return keys ? static_cast<double>(total) / static_cast<double>(keys) : 0; };
  state.counters["laidOutPerKey"] = perKey(laidOut);
  state.counters["blendedPerKey"] = perKey(blended);
  if (field->get_length() != length + (keys % 2)) state.SkipWithError("the keys did not reach the field");
  field->destroy();
}
BENCHMARK(BM_TypingIntoField)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}, {5, 1}, {0, 1, 2, 3}})
    ->ArgNames({"chars", "middle", "lines", "text"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
