#include "brindlekit/util/BkUnicodeUtil.h"

#include <gtest/gtest.h>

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

TEST(UnicodeBuffer, AppendsCharactersByCodePoint) {
  UnicodeBuffer buffer = UnicodeBuffer().addChar('a').addChar(0xE9).addChar(0x1D11E);
  EXPECT_EQ(buffer.toString(), "a\xC3\xA9\xF0\x9D\x84\x9E");
  EXPECT_EQ(UnicodeBuffer(std::nullopt).toString(), "");
  EXPECT_EQ(UnicodeBuffer("x").addChar(0xD800).toString(), "x\uFFFD");  // a lone surrogate is no character
}

}  // namespace
}  // namespace brindlekit
