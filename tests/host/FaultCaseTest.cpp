// The engine's readers against the fault cases that once crashed or
// exhausted them: JSON with numbers of hundreds of zeros (the text every
// game reader parses) or going on after a NUL byte, Ogg Vorbis data whose setup divided by zero inside
// the decoder, and a PNG whose text chunk claims 2 GB. Each must give a
// clear error or the right value. This file also builds alone in a Release
// configuration (see CMakeLists.txt), where a decoder's division by zero is a
// signal rather than a sanitizer report.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "host/AudioBuffer.h"
#include "host/Image.h"
#include "host/PcmReader.h"
#include "host/PngChunks.h"
#include "host/VorbisStream.h"
#include "runtime/AnonObject.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/JsonDocument.h"
#include "tests/runtime/FaultCases.h"

namespace {

TEST(FaultCases, NumbersOfHundredsOfZerosReadAsZeroThroughBothJsonReaders) {
  struct Case {
    const char* file;
    const char* field;  // the one that holds the long number
  };
  const Case cases[] = {{"chart-long-zeros.json", "a"},
                        {"save-long-zeros.json", "scrollSpeed"},
                        {"replay-long-zeros.vestoReplay", "noteSpeed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = faulttest::text(c.file);
    rt::Dynamic value = rt::Json::parse(text);
    ASSERT_TRUE(value.isObject());
    EXPECT_EQ(value.asObject()->get(c.field).kind(), rt::Dynamic::Kind::Float);
    EXPECT_EQ(value.asObject()->get(c.field).toFloat(), 0.0);
    rapidjson::Document document;
    rt::JsonDocument::parse(text, document);
    ASSERT_TRUE(document.HasMember(c.field));
    EXPECT_EQ(document[c.field].GetDouble(), 0.0);
  }
  // The presence frame: a 4-byte little-endian length, then the JSON text.
  const std::string frame = faulttest::text("presence-frame-long-zeros.bin");
  ASSERT_GT(frame.size(), 4u);
  const uint32_t length = static_cast<uint8_t>(frame[0]) | static_cast<uint8_t>(frame[1]) << 8 |
                          static_cast<uint8_t>(frame[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(frame[3])) << 24;
  ASSERT_EQ(length, frame.size() - 4);
  rt::Dynamic message = rt::Json::parse(frame.substr(4));
  EXPECT_EQ(message.asObject()->get("type").toString(), "error");
  EXPECT_EQ(message.asObject()->get("code").toFloat(), 0.0);
}

TEST(FaultCases, OggWhoseSetupDividesByZeroIsRefusedWhicheverWayItIsOpened) {
  for (const char* name : {"ogg-divide-by-zero-1.ogg", "ogg-divide-by-zero-2.ogg", "ogg-divide-by-zero-3.ogg"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = faulttest::bytes(name);
    for (bool stream : {false, true}) {
      try {
        rt::Ref<host::AudioBuffer> buffer = host::AudioBuffer::fromOgg(bytes, name, stream);
        // Played as the mixer plays it: from a start position, piece by piece.
        host::PcmReader reader(buffer);
        reader.start(buffer->frameCount() / 2, 1);
        std::vector<int16_t> pcm(1024 * static_cast<size_t>(buffer->channels()));
        int64_t pieceStart = 0;
        while (reader.read(pcm.data(), 1024, pieceStart) > 0) {
        }
        ADD_FAILURE() << "decoded as " << buffer->frameCount() << " frames";
      } catch (const rt::Error& error) {
        EXPECT_NE(error.message().find(name), std::string::npos) << error.message();
        EXPECT_NE(error.message().find("damaged"), std::string::npos) << error.message();
      }
    }
    EXPECT_THROW(host::AudioBuffer::fromOggByLength(bytes, name), rt::Error);
    EXPECT_THROW(host::VorbisStream(std::make_shared<const std::vector<uint8_t>>(bytes), name), rt::Error);
  }
}

TEST(FaultCases, APngWhoseTextChunkClaimsGigabytesIsRefusedFromItsChunkTable) {
  const std::vector<uint8_t> png = faulttest::bytes("png-text-chunk-claims-2GB.png");
  ASSERT_EQ(png.size(), 346u);
  // Refused by the chunk check, before the decoder reserves or inflates anything.
  EXPECT_THROW(host::PngChunks::keepDecodable(png, "claims.png"), rt::Error);
  try {
    host::Image::decodePng(png, "claims.png");
    ADD_FAILURE() << "decoded";
  } catch (const rt::Error& error) {
    EXPECT_NE(error.message().find("claims.png: a chunk claims"), std::string::npos) << error.message();
  }
}

TEST(FaultCases, TextGoingOnAfterANulByteIsRefusedByBothJsonReaders) {
  const std::string text = faulttest::text("json-nul-after-number.json");
  ASSERT_EQ(text.substr(0, 4), std::string("123\0", 4));
  struct Case {
    std::string text;
    const char* message;  // "" when it reads
  };
  const Case cases[] = {
      {text, "Invalid JSON at line 1, column 4: a NUL byte is not JSON text."},
      {std::string("123\0", 4), "Invalid JSON at line 1, column 4: a NUL byte is not JSON text."},
      {std::string("{\"a\": 1}\n\0\0", 11), "Invalid JSON at line 2, column 1: a NUL byte is not JSON text."},
      {std::string("\0{}", 3), "Invalid JSON at line 1, column 1: The document is empty."},
      {"123 \n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    std::string dynamicError;
    std::string documentError;
    try {
      rt::Json::parse(c.text);
    } catch (const rt::Error& error) {
      dynamicError = error.message();
    }
    rapidjson::Document document;
    try {
      rt::JsonDocument::parse(c.text, document);
    } catch (const rt::Error& error) {
      documentError = error.message();
    }
    EXPECT_EQ(dynamicError, c.message);
    EXPECT_EQ(documentError, c.message);
  }
}

}  // namespace

namespace {

std::string refusalOfBoth(const std::string& text, std::string& documentError) {
  std::string dynamicError;
  try {
    rt::Json::parse(text);
  } catch (const rt::Error& error) {
    dynamicError = error.message();
  }
  rapidjson::Document document;
  documentError.clear();
  try {
    rt::JsonDocument::parse(text, document);
  } catch (const rt::Error& error) {
    documentError = error.message();
  }
  return dynamicError;
}

// A lone low surrogate once read as the raw bytes ED B8 80, was written back
// so and then refused: the readers now refuse a lone surrogate of either kind
// at its escape, the same way, and read a true pair.
TEST(FaultCases, ALoneSurrogateOfEitherKindIsRefusedAtItsEscapeByBothJsonReaders) {
  const std::string lowFile = faulttest::text("json-lone-low-surrogate.json");
  ASSERT_NE(lowFile.find("\\ude00"), std::string::npos);
  struct Case {
    std::string text;
    const char* message;  // "" when it reads
  };
  const Case cases[] = {
      {lowFile, "Invalid JSON at line 1, column 11: The surrogate pair in string is invalid."},
      {R"({"name":"w\ud800x"})", "Invalid JSON at line 1, column 11: The surrogate pair in string is invalid."},
      {R"({"w\udfffx":1})", "Invalid JSON at line 1, column 4: The surrogate pair in string is invalid."},
      {R"(["ok", "\ud83d\ude00", "\ude00\ud83d"])",
       "Invalid JSON at line 1, column 25: The surrogate pair in string is invalid."},
      {R"(["\\ude00", "\ud83d\ude00", "\\\ud83d\ude00"])", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string documentError;
    EXPECT_EQ(refusalOfBoth(c.text, documentError), c.message);
    EXPECT_EQ(documentError, c.message);
  }
}

// Whatever bytes a string holds (the raw bytes an older reader left, text
// from a file name or a script), what the writer writes reads back.
TEST(FaultCases, TheWriterNeverWritesTextItsReadersRefuse) {
  auto record = rt::make<rt::AnonObject>();
  record->set("name", std::string("w\xED\xB8\x80x"));           // what the old reader made of the fault case
  record->set(std::string("k\xFF"), std::string("\xC3"));      // a stray byte, a sequence cut short
  record->set("pair", std::string("\xF0\x9F\x98\x80"));         // well-formed: kept as it is
  const std::string written = rt::Json::stringify(rt::Dynamic(record));
  const std::string mark = "\xef\xbf\xbd";  // U+FFFD, once for each ill-formed byte of ED B8 80
  EXPECT_EQ(written, "{\"name\":\"w" + mark + mark + mark + "x\",\"k" + mark + "\":\"" + mark +
                         "\",\"pair\":\"\xF0\x9F\x98\x80\"}");
  std::string documentError;
  EXPECT_EQ(refusalOfBoth(written, documentError), "");
  EXPECT_EQ(documentError, "");
}

}  // namespace
