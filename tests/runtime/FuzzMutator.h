#pragma once
// Seeded mutation of valid inputs for the readers' fuzz tests: every run
// makes the same inputs, so a failure can be replayed by its seed and index.
// Mutations flip, insert, delete, repeat and cut bytes and splice in tokens
// that readers tend to mishandle (huge numbers, deep nesting, NUL bytes).
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzztest {

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  std::string mutate(const std::string& input) {
    std::string out = input;
    const int edits = 1 + static_cast<int>(below(4));
    for (int i = 0; i < edits; ++i) edit(out);
    return out;
  }

  std::vector<uint8_t> mutate(const std::vector<uint8_t>& input) {
    const std::string text = mutate(std::string(input.begin(), input.end()));
    return std::vector<uint8_t>(text.begin(), text.end());
  }

  uint32_t below(uint32_t n) { return n == 0 ? 0 : std::uniform_int_distribution<uint32_t>(0, n - 1)(random_); }

 private:
  void edit(std::string& s) {
    const size_t at = s.empty() ? 0 : below(static_cast<uint32_t>(s.size()));
    switch (below(9)) {
      case 0:  // flip bits of one byte
        if (!s.empty()) s[at] = static_cast<char>(s[at] ^ (1u << below(8)));
        break;
      case 1:  // a random byte
        if (!s.empty()) s[at] = static_cast<char>(below(256));
        break;
      case 2:  // insert a random byte
        s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), static_cast<char>(below(256)));
        break;
      case 3:  // delete a range
        if (!s.empty()) s.erase(at, 1 + below(16));
        break;
      case 4: {  // repeat a range
        if (s.empty()) break;
        const std::string piece = s.substr(at, 1 + below(32));
        s.insert(std::min(s.size(), static_cast<size_t>(below(static_cast<uint32_t>(s.size()) + 1))), piece);
        break;
      }
      case 5:  // cut the end off
        s.resize(at);
        break;
      case 6: {  // splice in a troublesome token
        static const char* const tokens[] = {"[",     "{",      "\"",         "<",          "-",     "1e999", "-1e999",
                                             "NaN",   "0x",     "99999999999", "-2147483649", "\\u0000", "..",    "/",
                                             "&#0;",  "]]>",    "<!--",       "9e-999"};
        s.insert(at, tokens[below(sizeof tokens / sizeof tokens[0])]);
        break;
      }
      case 7:  // a number written with hundreds of digits
        s.insert(at, (below(2) ? "0." : "1") + std::string(200 + below(600), '0'));
        break;
      default: {  // a run of one opening character: deep nesting
        const char open = "[{<("[below(4)];
        s.insert(at, std::string(100 + below(2000), open));
        break;
      }
    }
  }

  std::mt19937 random_;
};

}  // namespace fuzztest
