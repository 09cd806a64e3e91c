#include "brindlekit/util/BkUnicodeUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brindlekit/util/UnicodeBuffer.h"

namespace brindlekit {
namespace {

// "a", "é" (2 bytes), "€" (3 bytes), "𝄞" (4 bytes, outside the basic plane), "z".
const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9Ez";

TEST(BkUnicodeUtil, CountsAndIndexesCodePoints) {
  EXPECT_EQ(BkUnicodeUtil::uLength(kMixed), 5);
  EXPECT_EQ(BkUnicodeUtil::uLength("\xF0\x9D\x84\x9E"), 1);
  EXPECT_EQ(BkUnicodeUtil::uCharCodeAt(kMixed, 3), 0x1D11E);
  EXPECT_EQ(BkUnicodeUtil::uCharCodeAt(kMixed, 2), 0x20AC);
  EXPECT_EQ(BkUnicodeUtil::uCharCodeAt(kMixed, 5), std::nullopt);
  EXPECT_EQ(BkUnicodeUtil::uCharCodeAt(kMixed, -1), std::nullopt);
  // A stray byte is one code point of its own, never a read past the end.
  EXPECT_EQ(BkUnicodeUtil::uLength("a\xE2\x82"), 3);
  EXPECT_EQ(BkUnicodeUtil::uCharCodeAt("a\xE2\x82", 1), 0xE2);
}

TEST(BkUnicodeUtil, SubstringsCountFromEitherEnd) {
  struct Case {
    int32_t start, length;
    std::string expected;
  };
  const Case cases[] = {
      {1, 2, "\xC3\xA9\xE2\x82\xAC"},  {3, 99, "\xF0\x9D\x84\x9Ez"}, {-2, 1, "\xF0\x9D\x84\x9E"},
      {-99, 1, "a"},                   {0, -1, "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
      {0, -5, ""},                     {5, 1, ""},                   {2, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BkUnicodeUtil::uSub(kMixed, c.start, c.length), c.expected) << c.start << "," << c.length;
}

// The walks skip ASCII a block at a time: across block edges, in long texts,
// with several-byte characters and stray bytes anywhere, they count as a walk
// of one character at a time does.
TEST(BkUnicodeUtil, LongTextsCountAsOneCharacterAtATime) {
  auto reference = [](std::string_view s, int32_t index, size_t from) {
    size_t at = from;
    for (int32_t i = 0; i < index && at < s.size(); ++i) at += BkUnicodeUtil::sequenceLength(s, at);
    return std::min(at, s.size());
  };
  const std::string plain(100, 'x');
  std::vector<std::string> texts = {plain, ""};
  for (size_t at : {0u, 31u, 32u, 33u, 63u, 64u, 95u}) {
    // Made by appends: GCC 12 warns falsely about the bound of an insert.
    texts.push_back(std::string(plain, 0, at).append("\xc3\xa9").append(plain, at, std::string::npos));
    texts.push_back(std::string(plain, 0, at).append("\x82").append(plain, at, std::string::npos));
  }
  texts.push_back(plain + "\xe2\x82");             // cut off at the end
  texts.push_back(plain + "\xf0\x9d\x84\x9e" + plain);  // four bytes between long runs
  for (const std::string& text : texts) {
    int32_t walked = 0;
    for (size_t at = 0; at < text.size(); at += BkUnicodeUtil::sequenceLength(text, at)) ++walked;
    ASSERT_EQ(BkUnicodeUtil::uLength(text), walked) << text.size();
    for (size_t from : {size_t{0}, size_t{1}, size_t{40}}) {
      if (from > text.size()) continue;
      for (int32_t index = 0; index <= walked + 2; ++index) {
        ASSERT_EQ(BkUnicodeUtil::byteOffset(text, index, from), reference(text, index, from))
            << "index " << index << " from " << from << " in a text of " << text.size() << " bytes";
      }
    }
  }
}

TEST(BkUnicodeUtil, AByteOffsetFromAKnownPlaceIsTheOneFromTheStart) {
  // Every place as anchor and every index, in texts with stray and cut-off
  // bytes, which a walk back cannot tell from whole characters alone.
  const std::string texts[] = {
      "plain ascii",
      "\xc3\xa9\xc3\xa9\xc3\xa9\xe4\xb8\xad\xe2\x80\xae\xf0\x9f\x98\x80z",
      "a\xc3\xa9\xa9\xa9" "b\xe4\xb8" "c\xe4\xb8\xad\x80\xff\xf0\x9f\x98",
      "\x80\x80\xe2\x80\xae\xe2\x80",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto length = static_cast<size_t>(BkUnicodeUtil::uLength(text));
    for (size_t known = 0; known <= length; ++known) {
      const size_t knownByte = BkUnicodeUtil::byteOffset(text, static_cast<int32_t>(known));
      for (size_t index = 0; index <= length + 1; ++index) {
        ASSERT_EQ(BkUnicodeUtil::byteOffsetNear(text, index, known, knownByte),
                  BkUnicodeUtil::byteOffset(text, static_cast<int32_t>(index)))
            << "index " << index << " from " << known;
      }
    }
  }
}

TEST(UnicodeBuffer, AppendsCharactersByCodePoint) {
  UnicodeBuffer buffer = UnicodeBuffer().addChar('a').addChar(0xE9).addChar(0x1D11E);
  EXPECT_EQ(buffer.toString(), "a\xC3\xA9\xF0\x9D\x84\x9E");
  EXPECT_EQ(UnicodeBuffer(std::nullopt).toString(), "");
  EXPECT_EQ(UnicodeBuffer("x").addChar(0xD800).toString(), "x\uFFFD");  // a lone surrogate is no character
}

}  // namespace
}  // namespace brindlekit
