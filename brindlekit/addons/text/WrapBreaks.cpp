#include "brindlekit/addons/text/WrapBreaks.h"

#include <algorithm>

#include "display/text/TextField.h"
#include "display/text/Utf8.h"

namespace brindlekit {

std::vector<int> WrapBreaks::charIndexOfAsciiBytes(const std::string& utf8) {
  // ASCII bytes are one character each and never part of a longer sequence,
  // so the characters between two of them are those of the run alone.
  std::vector<int> index(utf8.size() + 1, -1);
  int chars = 0;
  std::string run;
  std::u32string decoded;
  for (size_t i = 0; i <= utf8.size(); ++i) {
    if (i < utf8.size() && static_cast<unsigned char>(utf8[i]) >= 0x80) {
      run += utf8[i];
      continue;
    }
    if (!run.empty()) {
      display::Utf8::decode(run, decoded);
      chars += static_cast<int>(decoded.size());
      run.clear();
    }
    index[i] = chars++;
  }
  return index;
}

std::string WrapBreaks::harden(const display::TextField& field, const std::string& prefix, std::string text) {
  const std::string whole = prefix + text;
  const std::vector<int> charOf = charIndexOfAsciiBytes(whole);
  std::vector<size_t> breaks;  // the line breaks the text came with, in order
  for (size_t i = whole.find('\n'); i != std::string::npos; i = whole.find('\n', i + 1)) breaks.push_back(i);
  // Scanning from the end: where the paragraph around the space ends (the
  // first break after it, in the text as changed so far) and starts.
  size_t paragraphEnd = whole.size();
  size_t breaksAfter = breaks.size();
  for (size_t p = text.rfind(' '); p != std::string::npos && p > 0; p = text.rfind(' ', p - 1)) {
    const size_t at = prefix.size() + p;
    for (; breaksAfter > 0 && breaks[breaksAfter - 1] > at; --breaksAfter) {
      paragraphEnd = std::min(paragraphEnd, breaks[breaksAfter - 1]);
    }
    const int first = breaksAfter > 0 ? charOf[breaks[breaksAfter - 1]] + 1 : 0;
    const int space = charOf[at];
    const int end = charOf[paragraphEnd];
    // Lines of the paragraph and of its part before the space, from the one
    // layout: cutting a paragraph at a space leaves the lines before it as
    // they were.
    const int firstLine = field.getLineIndexOfChar(first);
    const int lastLine = field.getLineIndexOfChar(end - 1);
    const int lineBefore = space > first ? field.getLineIndexOfChar(space - 1) : firstLine;
    // A space on the paragraph's last line: a break there adds a line.
    if (lineBefore == lastLine) continue;
    const int linesBefore = lineBefore - firstLine + 1;
    if (lastLine - firstLine + 1 != linesBefore + field.numLinesOfParagraph(space + 1, end)) continue;
    text[p] = '\n';
    paragraphEnd = at;
  }
  return text;
}

}  // namespace brindlekit
