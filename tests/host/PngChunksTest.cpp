// The chunk check in front of the PNG decoder: chunks nothing reads are
// dropped without changing the pixels, and a chunk that claims more than the
// data holds (or a flood of chunks) is refused before any decoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PngFixture.h"
#include "host/Image.h"
#include "host/PngChunks.h"
#include "runtime/Error.h"

namespace {

// A chunk of the given type and data; the checksum is left 0, which only the
// decoder (not the chunk check) looks at.
std::vector<uint8_t> chunk(const char* type, uint32_t claimedLength, const std::string& data) {
  std::vector<uint8_t> out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(claimedLength >> (24 - 8 * i)));
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  out.insert(out.end(), 4, 0);
  return out;
}

// The PNG with `extra` inserted right after its header chunk.
std::vector<uint8_t> withAfterHeader(std::vector<uint8_t> png, const std::vector<uint8_t>& extra) {
  const size_t afterHeader = 8 + 12 + 13;
  png.insert(png.begin() + afterHeader, extra.begin(), extra.end());
  return png;
}

TEST(PngChunks, UnreadChunksAreDroppedAndThePixelsStayTheSame) {
  const std::vector<uint8_t> png = hosttest::makePng(3, 2, 0x11223344);
  EXPECT_FALSE(host::PngChunks::keepDecodable(png, "plain.png")) << "nothing to drop: no copy is made";
  const char* dropped[] = {"tEXt", "zTXt", "iTXt", "iCCP", "prVt"};
  for (const char* type : dropped) {
    SCOPED_TRACE(type);
    const std::vector<uint8_t> withChunk = withAfterHeader(png, chunk(type, 5, "hello"));
    const auto kept = host::PngChunks::keepDecodable(withChunk, "text.png");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, png);
    EXPECT_EQ(host::Image::decodePng(withChunk, "text.png")->pixels(), host::Image::decodePng(png, "plain.png")->pixels());
  }
}

TEST(PngChunks, ClaimsBeyondTheDataAndFloodsOfChunksAreRefused) {
  const std::vector<uint8_t> png = hosttest::makePng(2, 2, 0xFFFFFFFF);
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  std::vector<uint8_t> flood;
  for (size_t i = 0; i <= host::PngChunks::kMaxChunks; ++i) {
    const std::vector<uint8_t> one = chunk("tEXt", 0, "");
    flood.insert(flood.end(), one.begin(), one.end());
  }
  const Case cases[] = {
      {"a text chunk claiming 2 GB", withAfterHeader(png, chunk("tEXt", 0x7FFFFFFF, "a"))},
      {"a pixel chunk claiming 4 GB", withAfterHeader(png, chunk("IDAT", 0xFFFFFFFF, "a"))},
      // After the header chunk come this chunk's 12 bytes of overhead, its 4 of
      // data and the rest of the image (png.size() - 33): one byte more than those.
      {"one byte more than follows", withAfterHeader(png, chunk("gAMA", static_cast<uint32_t>(png.size() - 33 + 4 + 1),
                                                                "abcd"))},
      {"more chunks than any image has", withAfterHeader(png, flood)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(host::PngChunks::keepDecodable(c.data, "bad.png"), rt::Error);
    EXPECT_THROW(host::Image::decodePng(c.data, "bad.png"), rt::Error);
  }
  const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(host::PngChunks::keepDecodable(notPng, "x.gif")) << "left for the decoder to refuse";
}

}  // namespace
