/*
 * Drives both JSON readers and the encoder with fixed texts. Most cases parse into a Dynamic tree,
 * inspect it and encode it back, so a change in number kinds, key order or escaping shows up as a
 * different string. Failures are compared by their full message with line and column, which makes
 * that wording part of the contract. The number test at the end feeds the same literals to
 * Json::parse and JsonDocument::parse and expects the same doubles from both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <rapidjson/document.h>

#include "ReflectionFixture.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/JsonDocument.h"

namespace {

using rt::Dynamic;
using rt::Json;

// Turns the outcome of a parse into a string that tables can compare: the message of an rt::Error,
// or "no error" on success. An exception of another type is not caught here and fails the calling
// test.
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
  // The explicit length of 10 is needed because the string holds a NUL: a constructor taking only
  // the pointer would stop after 8 bytes and lose the NUL and the z.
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
  // "b" was set first but "a" is written first, so a StringMap is encoded in key order, unlike a
  // parsed object, which keeps its field order.
  EXPECT_EQ(Json::stringify(Dynamic(map)), R"({"a":[true,null],"b":1})");

  reflection_fixture::registerClasses();
  auto sprite = rt::make<reflection_fixture::Basic>();
  sprite->id = 3;
  // An instance is encoded through its registered data members, in registration order. The
  // registered method set_id and unregistered members such as idSetterCalls and initVarsRanIn stay
  // out.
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
  // Columns count from 1 and name the offending character: in the first case the second line is a
  // space, then "b":, so the brace is column 6. When the text ends too early the column is one
  // past the end, as with [1,2 giving 5.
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
  // Exactly kMaxDepth open brackets are accepted and the next one is reported, hence limit + 1.
  // The column follows the constant but the 512 in the message is a literal, so changing kMaxDepth
  // means editing this text too.
  EXPECT_EQ(errorOf(tooDeep), "Invalid JSON at line 1, column " + std::to_string(limit + 1) +
                                  ": Nesting deeper than 512 levels.");
}

}  // namespace

namespace {

// Numbers of every valid form and length read as the nearest double (or the
// exact integer), through both JSON readers; only magnitudes beyond a double's
// range are refused, with the same message.
TEST(Json, NumbersOfAnyFormAndLengthReadCorrectlyOrAreRefusedClearly) {
  const std::string zeros(400, '0');
  struct Case {
    std::string text;
    double value;
    Dynamic::Kind kind;
  };
  // Long zero runs check that digits and exponent are combined before the range is judged: 400
  // zeros and a 1 after the point make 1e-401, and with e400 that becomes 0.1, not zero or an
  // error.
  const Case cases[] = {
      {"0." + zeros, 0.0, Dynamic::Kind::Float},  // once a crash inside the parser
      {"-0." + zeros, -0.0, Dynamic::Kind::Float},
      {"0." + zeros + "1", 0.0, Dynamic::Kind::Float},  // 1e-401 is below the smallest double
      {"0." + zeros + "1e400", 1e-1, Dynamic::Kind::Float},
      {"1" + zeros.substr(0, 300), 1e300, Dynamic::Kind::Float},
      {"1." + zeros + "e2", 100.0, Dynamic::Kind::Float},
      {"1e-400", 0.0, Dynamic::Kind::Float},
      {"4.9e-324", 4.9e-324, Dynamic::Kind::Float},
      {"0.1", 0.1, Dynamic::Kind::Float},
      {"2.2250738585072011e-308", 2.2250738585072011e-308, Dynamic::Kind::Float},
      {"1.7976931348623157e308", 1.7976931348623157e308, Dynamic::Kind::Float},
      // Exactly halfway between 1 and the next double: rounds to even; any
      // digit after the half, however far, rounds up.
      {"1.00000000000000011102230246251565404236316680908203125", 1.0, Dynamic::Kind::Float},
      {"1.00000000000000011102230246251565404236316680908203125" + zeros + "1", 1.0000000000000002,
       Dynamic::Kind::Float},
      {"2147483647", 2147483647, Dynamic::Kind::Int},
      {"-2147483648", -2147483648.0, Dynamic::Kind::Int},
      {"2147483648", 2147483648.0, Dynamic::Kind::Float},
      {"-2147483649", -2147483649.0, Dynamic::Kind::Float},
      {"18446744073709551616", 18446744073709551616.0, Dynamic::Kind::Float},
      {"-0", 0.0, Dynamic::Kind::Int},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    Dynamic value = Json::parse("[" + c.text + "]").asArray()->get(0);
    EXPECT_EQ(value.kind(), c.kind);
    EXPECT_EQ(value.toFloat(), c.value);
    // -0.0 equals 0.0 under ==, so the sign needs its own check. The text "-0" is expected
    // positive because it reads as an Int, which has no negative zero.
    EXPECT_EQ(std::signbit(value.toFloat()), std::signbit(c.value));
    rapidjson::Document document;
    rt::JsonDocument::parse("[" + c.text + "]", document);
    EXPECT_EQ(document[0].GetDouble(), c.value);
  }
  for (const std::string& tooBig :
       {std::string("1e309"), std::string("-1e400"), "1" + zeros, "0." + zeros + "1e999999999999999999"}) {
    SCOPED_TRACE(tooBig.substr(0, 60));
    // The error points at the start of the number, right after the five characters {"a":, not at
    // the digit or exponent where it grows too large.
    EXPECT_EQ(errorOf("{\"a\":" + tooBig + "}"), "Invalid JSON at line 1, column 6: Number too big to be stored in double.");
    rapidjson::Document document;
    EXPECT_THROW(rt::JsonDocument::parse(tooBig, document), rt::Error);
  }
}

}  // namespace
