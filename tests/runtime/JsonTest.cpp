#include <gtest/gtest.h>

#include <cmath>

#include "ReflectionFixture.h"
#include "runtime/Error.h"
#include "runtime/Json.h"

namespace {

using rt::Dynamic;
using rt::Json;

std::string errorOf(std::string_view text) {
  try {
    Json::parse(text);
  } catch (const rt::Error& e) {
    return e.message();
  }
  return "no error";
}

TEST(Json, RoundTripKeepsEveryEncodableKind) {
  const char* text =
      R"({"song":"Wobbet","bpm":100,"speed":1.5,"needsVoices":true,"duvVersion":null,)"
      R"("notes":[{"sectionNotes":[[0,1,0],[250.5,2,100]],"mustHitSection":false}],)"
      R"("big":3000000000,"neg":-2147483648,"esc":"a\"b\\c\n)" "\xC3\xA9" R"(\u0000z","empty":{},"list":[]})";
  Dynamic song = Json::parse(text);
  ASSERT_TRUE(song.isObject());
  auto fields = song.asObject();
  EXPECT_EQ(fields->get("song").asString(), "Wobbet");
  EXPECT_TRUE(fields->get("bpm").isInt());
  EXPECT_TRUE(fields->get("speed").isFloat());
  EXPECT_TRUE(fields->get("needsVoices").asBool());
  EXPECT_TRUE(fields->get("duvVersion").isNull());
  EXPECT_TRUE(fields->has("duvVersion"));
  EXPECT_TRUE(fields->get("big").isFloat());  // beyond 32 bits: a Float, not a wrapped Int
  EXPECT_EQ(fields->get("big").toFloat(), 3e9);
  EXPECT_EQ(fields->get("neg").asInt(), INT32_MIN);
  EXPECT_EQ(fields->get("esc").asString(), std::string("a\"b\\c\n\xC3\xA9\0z", 10));
  auto note = fields->get("notes").asArray()->get(0).asObject()->get("sectionNotes").asArray()->get(1).asArray();
  EXPECT_EQ(note->get(0).toFloat(), 250.5);

  // Encoding keeps the field order, and decoding that text gives the same text.
  std::string encoded = Json::stringify(song);
  EXPECT_EQ(encoded, text);
  EXPECT_EQ(Json::stringify(Json::parse(encoded)), encoded);
}

TEST(Json, EncodesNumbersMapsAndInstances) {
  struct Case { Dynamic value; const char* json; };
  const Case cases[] = {
      {Dynamic(2.0), "2"},
      {Dynamic(0.1), "0.1"},
      {Dynamic(1.0 / 3.0), "0.3333333333333333"},  // shortest text that reads back exactly
      {Dynamic(std::nan("")), "null"},
      {Dynamic(HUGE_VAL), "null"},
      {Dynamic(-7), "-7"},
      {Dynamic("tab\t"), "\"tab\\t\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Json::stringify(c.value), c.json);
  EXPECT_EQ(Json::parse(Json::stringify(Dynamic(1.0 / 3.0))).toFloat(), 1.0 / 3.0);

  auto map = rt::make<rt::StringMap>();
  map->set("b", 1);
  map->set("a", rt::make<rt::DynamicArray>(std::vector<Dynamic>{true, Dynamic()}));
  EXPECT_EQ(Json::stringify(Dynamic(map)), R"({"a":[true,null],"b":1})");

  reflection_fixture::registerClasses();
  auto sprite = rt::make<reflection_fixture::Basic>();
  sprite->id = 3;
  EXPECT_EQ(Json::stringify(Dynamic(sprite)), R"({"id":3,"visible":true,"union":0,"float":0})");
}

TEST(Json, PrettyTextIndentsAndReadsBack) {
  Dynamic value = Json::parse(R"({"a":[1,2],"b":{"c":"d"}})");
  std::string pretty = Json::stringify(value, "\t");
  EXPECT_EQ(pretty, "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t],\n\t\"b\": {\n\t\t\"c\": \"d\"\n\t}\n}");
  EXPECT_EQ(Json::stringify(Json::parse(pretty)), R"({"a":[1,2],"b":{"c":"d"}})");
}

TEST(Json, RefusesWhatItCannotEncode) {
  auto loop = rt::make<rt::DynamicArray>();
  loop->push(Dynamic(loop));
  EXPECT_THROW(Json::stringify(Dynamic(loop)), rt::Error);
  loop->items.clear();  // break the cycle so the test does not leak

  auto shared = rt::make<rt::DynamicArray>();
  auto twice = rt::make<rt::DynamicArray>(std::vector<Dynamic>{Dynamic(shared), Dynamic(shared)});
  EXPECT_EQ(Json::stringify(Dynamic(twice)), "[[],[]]");  // shared, not cyclic: fine

  EXPECT_THROW(Json::stringify(Dynamic(rt::Function::closure([](rt::Args) { return Dynamic(); }))), rt::Error);
}

TEST(Json, MalformedInputReportsLineAndColumn) {
  struct Case { const char* text; const char* error; };
  const Case cases[] = {
      {"{\"a\":1,\n \"b\":}", "Invalid JSON at line 2, column 6: Invalid value."},
      {"[1,2", "Invalid JSON at line 1, column 5: Missing a comma or ']' after an array element."},
      {"", "Invalid JSON at line 1, column 1: The document is empty."},
      {"{} x", "Invalid JSON at line 1, column 4: The document root must not be followed by other values."},
      {"\"\xff\"", "Invalid JSON at line 1, column 2: Invalid encoding in string."},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST(Json, NestingIsBoundedWithAPositionedError) {
  const size_t limit = Json::kMaxDepth;
  std::string deepest = std::string(limit, '[') + std::string(limit, ']');
  EXPECT_TRUE(Json::parse(deepest).isArray());
  std::string tooDeep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_EQ(errorOf(tooDeep), "Invalid JSON at line 1, column " + std::to_string(limit + 1) +
                                  ": Nesting deeper than 512 levels.");
}

}  // namespace
