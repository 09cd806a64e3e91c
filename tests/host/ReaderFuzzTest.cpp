// Mutated manifests, PNG images and Ogg sounds: a clear rt::Error is the
// only accepted failure. Any other exception fails the test; a crash, a
// signal from the decoder or a memory error stops it under the sanitizers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "OggFixture.h"
#include "PngFixture.h"
#include "host/AssetManifest.h"
#include "host/AudioBuffer.h"
#include "host/Image.h"
#include "host/VorbisStream.h"
#include "runtime/Error.h"
#include "tests/runtime/FuzzMutator.h"

namespace {

const char kManifest[] = R"({"name": "week1", "rootPath": "../", "assets": [
  {"id": "assets/week1/images/zov.png", "type": "IMAGE", "preload": true},
  {"id": "assets/week1/images/zov.xml", "type": "TEXT"},
  {"id": "assets/week1/music/wobbet.ogg", "type": "MUSIC"},
  {"id": "font", "path": "assets/fonts/vcr.ttf", "type": "FONT"}]})";

// Decodes the whole stream and jumps about in it, as playback does.
void playThrough(const std::vector<uint8_t>& bytes) {
  host::VorbisStream stream(std::make_shared<const std::vector<uint8_t>>(bytes), "fuzz.ogg");
  std::vector<int16_t> pcm(1024 * static_cast<size_t>(stream.channels()));
  for (int pieces = 0; pieces < 64 && stream.read(pcm.data(), 1024) > 0; ++pieces) {
  }
  stream.seekFrame(stream.frameCount() / 2);
  stream.read(pcm.data(), 1024);
  stream.comment("TITLE");
}

// PNG's CRC-32 (reflected polynomial 0xEDB88320) of a byte range.
uint32_t pngCrc(const uint8_t* bytes, size_t length) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// A PNG whose header claims another size, its checksum made right again so
// the decoder believes it.
std::vector<uint8_t> withClaimedSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
  auto put = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  };
  put(16, width);   // IHDR data starts after the 8-byte signature, length and type
  put(20, height);
  put(29, pngCrc(png.data() + 12, 17));  // over "IHDR" and its 13 bytes
  return png;
}

TEST(ReaderFuzz, MutatedManifestsAreReadOrRefusedWithAnError) {
  fuzztest::Mutator mutator(0x5eed11);
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    try {
      host::AssetManifest::parse(mutator.mutate(std::string(kManifest)), "manifest/week1.json", "assets/");
    } catch (const rt::Error&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(ReaderFuzz, MutatedPngImagesAreDecodedOrRefusedWithAnError) {
  const std::vector<uint8_t> png = hosttest::makePng(6, 5, 0x3B2417FF);
  fuzztest::Mutator mutator(0x5eed12);
  int refused = 0;
  for (int i = 0; i < 2000; ++i) {
    try {
      auto image = host::Image::decodePng(mutator.mutate(png), "fuzz.png");
      EXPECT_EQ(image->pixels().size(), static_cast<size_t>(image->width()) * image->height() * 4);
    } catch (const rt::Error&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(ReaderFuzz, APngClaimingAHugeSizeIsRefusedBeforeItIsDecoded) {
  const std::vector<uint8_t> png = hosttest::makePng(2, 2, 0xFFFFFFFF);
  const struct {
    uint32_t width, height;
  } claims[] = {{100000, 100000}, {16385, 1}, {1, 16385}, {16384, 16384}, {0x7FFFFFFF, 2}};
  for (const auto& claim : claims) {
    const auto started = std::chrono::steady_clock::now();
    try {
      host::Image::decodePng(withClaimedSize(png, claim.width, claim.height), "huge.png");
      ADD_FAILURE() << claim.width << "x" << claim.height << " was decoded";
    } catch (const rt::Error& e) {
      EXPECT_NE(e.message().find("huge.png"), std::string::npos) << e.message();
    }
    // Refused from the header: no time spent inflating rows that are not there.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0);
  }
}

TEST(ReaderFuzz, MutatedOggSoundsAreDecodedOrRefusedWithAnError) {
  const std::vector<uint8_t> ogg = hosttest::makeOggTone(0.1, 8000, 1, 440, "Tone");
  fuzztest::Mutator mutator(0x5eed13);
  int refused = 0;
  for (int i = 0; i < 1500; ++i) {
    const std::vector<uint8_t> input = mutator.mutate(ogg);
    try {
      host::AudioBuffer::fromOgg(input, "fuzz.ogg", false);
      playThrough(input);
    } catch (const rt::Error&) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

// The identification header's fields, found after the "\x01vorbis" marker.
size_t identificationHeader(const std::vector<uint8_t>& ogg) {
  const char marker[] = "\x01vorbis";
  for (size_t i = 0; i + 7 < ogg.size(); ++i) {
    if (std::memcmp(&ogg[i], marker, 7) == 0) return i + 7;
  }
  return 0;
}

// The first Ogg page's checksum made right after its bytes were changed.
void fixFirstPageChecksum(std::vector<uint8_t>& ogg) {
  const size_t segments = ogg[26];
  size_t length = 27 + segments;
  for (size_t i = 0; i < segments; ++i) length += ogg[27 + i];
  for (int i = 22; i < 26; ++i) ogg[i] = 0;
  uint32_t crc = 0;  // Ogg's CRC-32: polynomial 0x04C11DB7, no reflection, no final inversion
  for (size_t i = 0; i < length; ++i) {
    crc ^= static_cast<uint32_t>(ogg[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) ogg[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

TEST(ReaderFuzz, DamagedOggHeadersAreClearErrors) {
  const std::vector<uint8_t> good = hosttest::makeOggTone(0.1, 8000, 1);
  const size_t fields = identificationHeader(good);
  ASSERT_GT(fields, 0u);
  struct Case {
    const char* what;
    size_t offset;  // from the header's version field
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"three channels", 4, {3}},
      {"no channels", 4, {0}},
      {"a rate of 2^31", 5, {0x00, 0x00, 0x00, 0x80}},
      {"a rate of 0", 5, {0, 0, 0, 0}},
      {"a rate of 3 Hz", 5, {3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> damaged = good;
    std::copy(c.bytes.begin(), c.bytes.end(), damaged.begin() + static_cast<std::ptrdiff_t>(fields + c.offset));
    fixFirstPageChecksum(damaged);
    EXPECT_THROW(host::AudioBuffer::fromOgg(damaged, "damaged.ogg", false), rt::Error) << c.what;
    EXPECT_THROW(host::AudioBuffer::fromOgg(damaged, "damaged.ogg", true), rt::Error) << c.what;
  }
}

}  // namespace
