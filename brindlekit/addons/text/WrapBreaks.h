#pragma once
// Turns the spaces at which a field wraps a text into line breaks, so that a
// typewriter that reveals the text a character at a time never sees a word
// jump to the next line half-way through.
//
// The rule: going from the last space to the first, a space becomes a break
// when that does not change how many lines the text takes. Tried directly,
// that lays the whole text out twice per space, which grows with the square
// of the text's length (a 4,000-character line took 15 s). Here the text is
// laid out once: lines are counted per paragraph, a paragraph's start keeps
// its lines when its end is cut at a space, and only the short piece after a
// candidate space is laid out again. The result is the same.
#include <string>
#include <vector>

namespace display {
class TextField;
}

namespace brindlekit {

class WrapBreaks {
 public:
  // `field` holds `prefix` + `text` (and is left holding it); returns `text`
  // with its wrapping spaces (not one at index 0) turned into "\n".
  static std::string harden(const display::TextField& field, const std::string& prefix, std::string text);

 private:
  // The field's character index of every byte of `utf8` that is ASCII.
  static std::vector<int> charIndexOfAsciiBytes(const std::string& utf8);
};

}  // namespace brindlekit
