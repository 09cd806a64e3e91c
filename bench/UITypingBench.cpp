// Typing into a focused 5-line text field that already holds 100, 1,000 or
// 10,000 characters of words: one letter, then Backspace, so the text keeps
// its length. At the end of the text (where the caret goes on focus) and in
// its middle; a one-line field beside it for comparison; and the same in a
// text with no space at all ("spaces" 0), a run of one letter, where the
// first difference a key makes is found at the run's end wherever the key
// went. A key costs the same in a long text as in a short one.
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

// No space to break at: 'é' repeated, typed as composed text (no key carries it).
std::string withoutSpaces(int64_t length) {
  std::string text;
  for (int64_t i = 0; i < length; ++i) text += "\xc3\xa9";
  return text;
}

void BM_TypingIntoField(benchmark::State& state) {
  bench::UIBenchEngine engine;
  const bool spaces = state.range(3) == 1;
  auto field = rt::make<BkUIInputText>(0, 0, 300, spaces ? words(state.range(0)) : withoutSpaces(state.range(0)));
  field->set_lines(static_cast<int32_t>(state.range(2)));
  field->set_hasFocus(true);
  if (state.range(1) == 1) field->set_caretIndex(static_cast<int32_t>(state.range(0) / 2));
  const int64_t length = field->get_length();
  auto key = [&](int64_t i) {
    if (i % 2 == 1) {
      field->onKeyDown(8, 8);
    } else if (spaces) {
      field->onKeyDown('A', 'a');
    } else {
      field->onTextInput("\xc3\xa9");
    }
    field->draw();  // the picture as the next frame shows it
  };
  for (int i = 0; i < 20; ++i) key(i);
  int64_t keys = 0;
  int64_t laidOut = 0;
  for (auto _ : state) {
    key(keys++);
    laidOut += field->laidOutByLastChange();
  }
  state.counters["laidOutPerKey"] = keys ? static_cast<double>(laidOut) / static_cast<double>(keys) : 0;
  if (field->get_length() != length + (keys % 2)) state.SkipWithError("the keys did not reach the field");
  field->destroy();
}
BENCHMARK(BM_TypingIntoField)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}, {5, 1}, {1, 0}})
    ->ArgNames({"chars", "middle", "lines", "spaces"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
