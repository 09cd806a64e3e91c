// Values across the Lua border: tables as arrays or objects, numbers always
// floats on the way in, and limits on depth, cycles and sparse arrays.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/TraceFunction.h"
#include "source/modchart/LuaValues.h"

namespace beatwick {
namespace {

class LuaValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
    rt::setTraceFunction([this](std::string_view, int, std::string_view message) { traces.emplace_back(message); });
  }
  void TearDown() override {
    rt::setTraceFunction(nullptr);
    lua_close(L);
  }

  // The value of a Lua expression, converted; the stack must end as it began.
  rt::Dynamic fromLua(const std::string& expression) {
    EXPECT_EQ(luaL_dostring(L, ("return " + expression).c_str()), 0) << expression;
    const int top = lua_gettop(L);
    rt::Dynamic value = LuaValues::toHost(L, -1);
    EXPECT_EQ(lua_gettop(L), top) << expression;
    lua_settop(L, 0);
    return value;
  }

  // Pushes the value as the global v, then evaluates a Lua expression about it.
  std::string inLua(const rt::Dynamic& value, const std::string& expression, bool expectCarried = true) {
    const int top = lua_gettop(L);
    EXPECT_EQ(LuaValues::push(L, value), expectCarried);
    EXPECT_EQ(lua_gettop(L), top + 1);
    lua_setglobal(L, "v");
    EXPECT_EQ(luaL_dostring(L, ("return tostring(" + expression + ")").c_str()), 0) << expression;
    std::string result = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_settop(L, 0);
    return result;
  }

  int tracesWith(const std::string& text) const {
    int count = 0;
    for (const std::string& line : traces) count += line.find(text) != std::string::npos;
    return count;
  }

  lua_State* L = nullptr;
  std::vector<std::string> traces;
};

// Text form with object fields sorted by name (a Lua table's order is its own).
std::string describe(const rt::Dynamic& value) {
  if (value.isArray()) {
    std::string text = "[";
    for (size_t i = 0; i < value.asArray()->size(); ++i) text += (i ? "," : "") + describe(value.asArray()->get(i));
    return text + "]";
  }
  if (!value.isObject()) return value.toString();
  auto fields = value.asObject()->fields();
  std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string text = "{";
  for (size_t i = 0; i < fields.size(); ++i) text += (i ? ", " : "") + fields[i].first + ": " + describe(fields[i].second);
  return text + "}";
}

rt::Ref<rt::DynamicArray> arrayOf(std::initializer_list<rt::Dynamic> items) {
  auto array = rt::make<rt::DynamicArray>();
  for (const rt::Dynamic& item : items) array->push(item);
  return array;
}

TEST_F(LuaValuesTest, ScalarsAndTablesFromLua) {
  EXPECT_TRUE(fromLua("nil").isNull());
  EXPECT_EQ(fromLua("true"), rt::Dynamic(true));
  EXPECT_TRUE(fromLua("3").isFloat());  // a Lua number never becomes an Int
  EXPECT_EQ(fromLua("'text'"), rt::Dynamic("text"));
  EXPECT_EQ(fromLua("'a\\0b'").asString(), std::string("a\0b", 3));

  struct Case {
    const char* table;
    const char* text;  // the converted value's text form
    bool array;
  };
  const Case cases[] = {
      {"{10, 20, 30}", "[10,20,30]", true},
      {"{}", "[]", true},
      {"{[1] = 'a', [3] = 'c'}", "[a,null,c]", true},  // a hole reads null
      {"{[0] = 'z', [1] = 'a'}", "[a]", true},          // key 0 is dropped
      {"{[-4] = 1}", "[]", true},
      {"{[1] = 1, [1.5] = 2}", "{1: 1, 1.5: 2}", false},
      {"{x = 1, y = 2}", "{x: 1, y: 2}", false},
      {"{[true] = 1}", "{true: 1}", false},
      {"{[2^31] = 1}", "{2147483648: 1}", false},  // not a 32-bit integer
      {"{[100000] = 1}", "{100000: 1}", false},    // too sparse to become an array
      {"{a = {b = {1, 2}}}", "{a: {b: [1,2]}}", false},
  };
  for (const Case& c : cases) {
    const rt::Dynamic value = fromLua(c.table);
    EXPECT_EQ(value.isArray(), c.array) << c.table;
    EXPECT_EQ(describe(value), c.text) << c.table;
  }
  EXPECT_TRUE(fromLua("{10, 20}").asArray()->get(0).isFloat());
}

TEST_F(LuaValuesTest, UncarriedLuaValuesBecomeNullWithOneDiagnostic) {
  EXPECT_TRUE(fromLua("print").isNull());
  EXPECT_EQ(tracesWith("return value not supported"), 1);
  traces.clear();
  EXPECT_EQ(describe(fromLua("{print, 2, coroutine.create(print)}")), "[null,2,null]");
  EXPECT_EQ(tracesWith("return value not supported"), 1);
}

TEST_F(LuaValuesTest, CyclesAndDepthAreCut) {
  const rt::Dynamic cycle = fromLua("(function() local t = {name = 'loop'} t.self = t return t end)()");
  EXPECT_EQ(cycle.asObject()->get("name"), rt::Dynamic("loop"));
  EXPECT_TRUE(cycle.asObject()->get("self").isNull());

  EXPECT_EQ(tracesWith("containing itself"), 1);
  traces.clear();
  // 40 levels: the levels beyond the limit read as null, the rest arrive.
  const rt::Dynamic deep = fromLua("(function() local t = {} for i = 1, 40 do t = {t} end return t end)()");
  int depth = 0;
  for (rt::Dynamic level = deep; level.isArray(); level = level.asArray()->get(0)) ++depth;
  EXPECT_EQ(depth, LuaValues::kMaxDepth);
  EXPECT_EQ(tracesWith("nested too deeply"), 1);
}

TEST_F(LuaValuesTest, HostValuesToLua) {
  EXPECT_EQ(inLua(rt::Dynamic(), "v == nil"), "true");
  EXPECT_EQ(inLua(rt::Dynamic(7), "v + 1"), "8");
  EXPECT_EQ(inLua(rt::Dynamic(2.5), "v * 2"), "5");
  EXPECT_EQ(inLua(rt::Dynamic(false), "type(v)"), "boolean");
  EXPECT_EQ(inLua(rt::Dynamic("left"), "v .. '!'"), "left!");
  EXPECT_EQ(inLua(rt::Dynamic(arrayOf({1, "a", rt::Dynamic(), 4.5})), "v[1] .. v[2] .. tostring(v[3]) .. v[4]"),
            "1anil4.5");
  auto object = rt::make<rt::AnonObject>();
  object->set("x", 1);
  object->set("list", rt::Dynamic(arrayOf({true})));
  EXPECT_EQ(inLua(rt::Dynamic(object), "v.x .. tostring(v.list[1])"), "1true");
}

TEST_F(LuaValuesTest, UncarriedHostValuesPushNilAndKeepTheStackRight) {
  auto map = rt::make<rt::StringMap>();
  EXPECT_EQ(inLua(rt::Dynamic(map), "v == nil", false), "true");
  EXPECT_EQ(tracesWith("vurn value not supported"), 1);
  EXPECT_EQ(inLua(rt::Dynamic(rt::Function::closure([](rt::Args) { return rt::Dynamic(); })), "v == nil", false),
            "true");
  // Inside a table the uncarried entry is nil and its neighbours arrive.
  EXPECT_EQ(inLua(rt::Dynamic(arrayOf({1, rt::Dynamic(map), 3})), "tostring(v[2]) .. v[3]", false), "nil3");
  // A container that holds itself is cut where it repeats.
  auto loop = arrayOf({5});
  loop->push(rt::Dynamic(loop));
  EXPECT_EQ(inLua(rt::Dynamic(loop), "v[1] .. tostring(v[2])", false), "5nil");
  loop->items.clear();
}

TEST_F(LuaValuesTest, ConvertReadsTextAsTheAskedType) {
  struct Case {
    rt::Dynamic value;
    const char* type;
    rt::Dynamic expected;
  };
  const Case cases[] = {
      {rt::Dynamic("12abc"), "int", rt::Dynamic(12)},   {rt::Dynamic("  -7"), "int", rt::Dynamic(-7)},
      {rt::Dynamic("0x1F"), "int", rt::Dynamic(31)},    {rt::Dynamic("abc"), "int", rt::Dynamic()},
      {rt::Dynamic(" 2.5e1x"), "float", rt::Dynamic(25.0)}, {rt::Dynamic("true"), "bool", rt::Dynamic(true)},
      {rt::Dynamic("TRUE"), "bool", rt::Dynamic(false)}, {rt::Dynamic("1"), "bool", rt::Dynamic(false)},
      {rt::Dynamic("x"), "other", rt::Dynamic("x")},    {rt::Dynamic(12.0), "int", rt::Dynamic(12.0)},
      {rt::Dynamic(true), "float", rt::Dynamic(true)},  {rt::Dynamic("5"), "", rt::Dynamic("5")},
  };
  for (const Case& c : cases) {
    const rt::Dynamic result = LuaValues::convert(c.value, c.type);
    EXPECT_EQ(result, c.expected) << c.value.toString() << " as " << c.type;
    EXPECT_EQ(result.kind(), c.expected.kind()) << c.value.toString() << " as " << c.type;
  }
  EXPECT_TRUE(std::isnan(LuaValues::convert(rt::Dynamic("none"), "float").toFloat()));
}

// A reading is charged by the value against what it may spend: what it
// spent, and where it stops (the stack as it was either way).
TEST_F(LuaValuesTest, AReadingIsChargedByTheValueAndStopsAtItsBoundOrItsBudget) {
  struct Case {
    const char* expression;
    int64_t unitsLeft;
    bool overBudget;
    bool tooBig;
    int64_t mostSpent;  // what the reading may have spent
  };
  const Case cases[] = {
      {"12", -1, false, false, 1},
      {"{1, 2, 3}", -1, false, false, 4},
      // Two slots holding the same table, 24 levels deep: 2^24 paths, but
      // each table is read once.
      {"(function() local t = {1} for i = 1, 24 do t = {t, t} end return t end)()", -1, false, false, 80},
      {"(function() local t = {} for i = 1, 70000 do t[i] = i end return t end)()", -1, false, true, 5000},
      // The array's making is charged before its values are read.
      {"(function() local t = {} for i = 1, 4000 do t[i] = i end return t end)()", 100, true, false,
       1 + 4000 / LuaValues::kFieldsPerUnit},
      {"(function() local t = {} for i = 1, 4000 do t[i] = i end return t end)()", 2000, true, false, 2001},
      // An object's field is looked up among those before it: charged more.
      {"(function() local t = {} for i = 1, 2000 do t['f' .. i] = i end return t end)()", -1, false, false,
       2001 + 2000 * 2000 / 2 / LuaValues::kFieldsPerUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    ASSERT_EQ(luaL_dostring(L, (std::string("return ") + c.expression).c_str()), 0);
    LuaValues::Reading reading{c.unitsLeft};
    const rt::Dynamic value = LuaValues::toHost(L, -1, reading);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_settop(L, 0);
    EXPECT_EQ(reading.overBudget, c.overBudget);
    EXPECT_EQ(reading.tooBig, c.tooBig);
    EXPECT_LE(reading.spent, c.mostSpent);
    EXPECT_GT(reading.spent, 0);
    EXPECT_EQ(value.isNull(), reading.stopped()) << "a stopped reading gives nothing";
  }
  // The shared table is one host value in both places.
  const rt::Dynamic shared = fromLua("(function() local t = {7} return {t, t} end)()");
  ASSERT_TRUE(shared.isArray());
  EXPECT_EQ(shared.asArray()->items[0].asArray().get(), shared.asArray()->items[1].asArray().get());
}

}  // namespace
}  // namespace beatwick
