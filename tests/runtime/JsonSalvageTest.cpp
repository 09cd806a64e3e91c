// What a damaged save still yields: every entry but the ones that hold
// ill-formed text, and what came before the point where the text stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Json.h"
#include "runtime/JsonSalvage.h"
#include "tests/runtime/FaultCases.h"

namespace {

TEST(JsonSalvage, LeavesOutOnlyTheEntriesItCannotReadAndNamesThem) {
  struct Case {
    std::string text;
    const char* kept;  // the salvaged value as compact JSON ("null" for nothing)
    std::vector<std::string> dropped;
    const char* stoppedAt;
  };
  const Case cases[] = {
      {"{\"a\":1,\"w\xED\xB8\x80x\":2,\"b\":{\"c\":\"\xFF\",\"d\":3},\"e\":[1,\"\xFE\"],\"f\":4}",
       R"({"a":1,"b":{"d":3},"f":4})",
       {"w\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdx", "b/c", "e"},  // each byte of ED B8 80 is ill-formed
       ""},
      {R"({"a":1,"s":"\ud800","t":"x\ude00","n":2e308,"z":[{"k":2}]})",
       R"({"a":1,"z":[{"k":2}]})",
       {"s", "t", "n"},
       ""},
      {R"({"a":1,"n":1e999,"z":2})", R"({"a":1,"z":2})", {"n"}, ""},
      {R"({"scrollSpeed": 2, "songScores": {"$map": {"Wobbet": 1200, "Lolli": )",
       R"({"scrollSpeed":2,"songScores":{"$map":{"Wobbet":1200}}})",
       {"songScores/$map/Lolli"},
       "line 1, column 69: Invalid value."},
      {R"({"binds": ["UP", "DOWN")",
       "{}",
       {"binds"},
       "line 1, column 24: Missing a comma or ']' after an array element."},
      {std::string("{\"a\":1}\0{", 9), R"({"a":1})", {}, "line 1, column 8: a NUL byte is not JSON text."},
      {"[1,\"\xFF\"]", "null", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const rt::JsonSalvage::Result result = rt::JsonSalvage::read(c.text);
    EXPECT_EQ(rt::Json::stringify(result.value), c.kept);
    EXPECT_EQ(result.dropped, c.dropped);
    EXPECT_EQ(result.droppedCount, c.dropped.size());
    EXPECT_EQ(result.stoppedAt, c.stoppedAt);
  }
}

TEST(JsonSalvage, GoesOnAtTheNextEntryAfterTextItCannotFollow) {
  const std::string digits401(401, '7');
  struct Case {
    const char* what;
    std::string text;
    const char* kept;
    std::vector<std::string> dropped;
    const char* skippedAt;  // the first place passed over
  };
  const Case cases[] = {
      {"a number past any double", R"({"a":1,"n":1e400,"b":{"c":2},"d":[3]})", R"({"a":1,"b":{"c":2},"d":[3]})",
       {"n"}, "line 1, column 12: Number too big to be stored in double."},
      {"a 401-digit integer", "{\"a\":1,\"n\":" + digits401 + ",\"z\":true}", R"({"a":1,"z":true})", {"n"},
       "line 1, column 12: Number too big to be stored in double."},
      {"deep inside, the rest of each level kept", R"({"a":{"b":{"x":1e400,"y":1},"c":2},"d":3})",
       R"({"a":{"b":{"y":1},"c":2},"d":3})", {"a/b/x"}, "line 1, column 16: Number too big to be stored in double."},
      {"a flipped quote opening a key", "{\"volume\":0.5,#downscroll\":true,\"ghost\":false}",
       R"({"volume":0.5,"ghost":false})", {}, "line 1, column 15: Missing a name for object member."},
      {"a flipped colon", R"({"volume":0.5,"downscroll"!true,"ghost":false})", R"({"volume":0.5,"ghost":false})",
       {"downscroll"}, "line 1, column 27: Missing a colon after a name of object member."},
      {"a flipped byte in a value", R"({"volume":0.5,"downscroll":trxe,"ghost":false})",
       R"({"volume":0.5,"ghost":false})", {"downscroll"}, "line 1, column 30: Invalid value."},
      {"a flipped closing bracket ends its object early", R"({"s":{"a":1]],"t":2})", R"({"s":{"a":1},"t":2})",
       {}, "line 1, column 12: Missing a comma or '}' after an object member."},
      {"a flipped byte in a list: the list is left out", R"({"binds":["UP",DOWN,"LEFT"],"volume":1})",
       R"({"volume":1})", {"binds"}, "line 1, column 16: Invalid value."},
      {"a NUL byte inside", std::string("{\"a\":1,\"b\":\0,\"c\":3}", 19), R"({"a":1,"c":3})", {"b"},
       "line 1, column 12: Invalid value."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const rt::JsonSalvage::Result result = rt::JsonSalvage::read(c.text);
    EXPECT_EQ(rt::Json::stringify(result.value), c.kept);
    EXPECT_EQ(result.dropped, c.dropped);
    EXPECT_EQ(result.stoppedAt, "");
    ASSERT_FALSE(result.skipped.empty());
    EXPECT_EQ(result.skipped.front(), c.skippedAt);
  }
}

TEST(JsonSalvage, ACutInsideAValueWrittenAsAnObjectLeavesTheEntryOut) {
  // Seen on a full disk: the save cut inside a typed number.
  const rt::JsonSalvage::Result cut = rt::JsonSalvage::read(faulttest::text("save-cut-inside-typed-float.json"));
  EXPECT_EQ(rt::Json::stringify(cut.value),
            R"({"volume":0.5,"downscroll":true,"songScores":{"$map":{"wobbet":1234}},"ghost":false})");
  EXPECT_EQ(cut.dropped, std::vector<std::string>{"offset"});
  EXPECT_NE(cut.stoppedAt, "");
  // Cut at every byte: no entry is ever kept as an empty object or list.
  const std::string whole = R"({"a":{"$float":"1.5"},"b":{"$map":{"k":[1,2]}},"c":{"d":{"$float":"2"}},"e":7})";
  for (size_t length = 1; length < whole.size(); ++length) {
    SCOPED_TRACE(whole.substr(0, length));
    const std::string kept = rt::Json::stringify(rt::JsonSalvage::read(whole.substr(0, length)).value);
    EXPECT_EQ(kept.find("{}", 1), std::string::npos) << kept;
    EXPECT_EQ(kept.find("[]"), std::string::npos) << kept;
  }
}

TEST(JsonSalvage, EveryFlippedByteKeepsTheEntriesItDoesNotTouch) {
  // One byte changed anywhere in a save of ten entries: at most the entry
  // it falls in and its neighbour are lost (a flipped bracket or quote may
  // join two), never every entry after it.
  std::string text = "{";
  for (int i = 0; i < 10; ++i) text += std::string(i ? "," : "") + "\"k" + std::to_string(i) + "\":" + std::to_string(i * 11);
  text += "}";
  for (size_t at = 1; at + 1 < text.size(); ++at) {
    for (char flipped : {'#', '"', ',', '}', '{', ':', '\0'}) {
      std::string damaged = text;
      damaged[at] = flipped;
      const rt::JsonSalvage::Result result = rt::JsonSalvage::read(damaged);
      SCOPED_TRACE(damaged);
      ASSERT_TRUE(result.value.isObject());
      // Counted at any depth: a flipped "{" makes the entries after it its own.
      const std::string kept = rt::Json::stringify(result.value);
      size_t entries = 0;
      for (size_t found = kept.find("\"k"); found != std::string::npos; found = kept.find("\"k", found + 1)) ++entries;
      EXPECT_GE(entries, 8u) << kept;
    }
  }
}

TEST(JsonSalvage, NamesAFewOfManyDroppedEntriesAndCountsThemAll) {
  std::string text = "{";
  for (int i = 0; i < 1000; ++i) text += "\"k" + std::to_string(i) + "\":\"\\udc00\",";
  text += "\"last\":true}";
  const rt::JsonSalvage::Result result = rt::JsonSalvage::read(text);
  EXPECT_EQ(rt::Json::stringify(result.value), R"({"last":true})");
  EXPECT_EQ(result.droppedCount, 1000u);
  ASSERT_EQ(result.dropped.size(), rt::JsonSalvage::kMaxNamed);
  EXPECT_EQ(result.dropped.front(), "k0");
}

}  // namespace
