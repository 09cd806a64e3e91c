// What a damaged save still yields: every entry but the ones that hold
// ill-formed text, and what came before the point where the text stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Json.h"
#include "runtime/JsonSalvage.h"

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
      {R"({"a":1,"n":1e999,"z":2})", R"({"a":1})", {"n"}, "line 1, column 12: Number too big to be stored in double."},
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
