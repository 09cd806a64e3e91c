/*
 * Converts values in both directions by recursive descent, with a fresh converter object for each
 * call. Reading goes through value(), which charges the Reading before it looks at the value and
 * hands tables to table(); that walks the keys once in isArray to choose a shape and again in
 * array or object to fill it. The Reading belongs to the caller and outlives the converter, so its
 * totals and stop flags carry over between calls that share it. An early exit from a lua_next walk
 * has to pop what the walk left on the stack, since the callers further up address their own keys
 * and values relative to the top.
 */
#include "source/modchart/LuaValues.h"

#include <lua.hpp>

#include <array>
#include <cmath>
#include <unordered_map>

#include "runtime/Std.h"
#include "runtime/Trace.h"

namespace beatwick {

namespace {

// One conversion: the tables on the current path (to notice cycles) and
// whether each kind of diagnostic was already written.
class ToHost {
 public:
  ToHost(lua_State* state, LuaValues::Reading& reading) : L(state), reading_(reading) {}

  rt::Dynamic value(int index) {
    // Counting comes first, so a refused value is neither charged nor looked at. Once either limit
    // has tripped, later calls fall through here as null and the recursion unwinds quickly.
    if (!countValue() || !spend(1)) return rt::Dynamic();
    switch (lua_type(L, index)) {
      case LUA_TNIL:
      case LUA_TNONE: return rt::Dynamic();
      case LUA_TBOOLEAN: return rt::Dynamic(lua_toboolean(L, index) != 0);
      case LUA_TNUMBER: return rt::Dynamic(static_cast<double>(lua_tonumber(L, index)));
      case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        return rt::Dynamic(std::string_view(text, length));
      }
      case LUA_TTABLE: return table(index);
      default:
        unsupported();
        return rt::Dynamic();
    }
  }

 private:
  // Counts the work; false once the reading is stopped.
  bool spend(int64_t units) {
    if (reading_.stopped()) return false;
    reading_.spent += units;
    // Spending exactly the allowance is still fine: with unitsLeft at 10, a total of 10 passes and
    // 11 stops the reading.
    if (reading_.unitsLeft >= 0 && reading_.spent > reading_.unitsLeft) {
      reading_.overBudget = true;
      return false;
    }
    return true;
  }

  // One more value read; false past the most a reading takes.
  bool countValue() {
    if (reading_.stopped()) return false;
    // The 4096th value is accepted and the 4097th sets tooBig.
    if (++reading_.values <= LuaValues::kMaxValues) return true;
    reading_.tooBig = true;
    return false;
  }

  rt::Dynamic table(int index) {
    // The walks below push keys and values, which would make a relative index point at something
    // else.
    index = absolute(index);
    const void* identity = lua_topointer(L, index);
    // Each level keeps a key and a value on the Lua stack while it recurses, so room is reserved
    // before going deeper. The depth test also keeps the write to path_ inside its fixed size.
    if (depth_ >= LuaValues::kMaxDepth || onPath(identity) || !lua_checkstack(L, 4)) {
      tooDeep();
      return rt::Dynamic();
    }
    // Looked up only after the cycle test. A table still being read is not in read_ yet, so this
    // finds finished tables only.
    if (auto seen = read_.find(identity); seen != read_.end()) return seen->second;
    path_[depth_++] = identity;
    int32_t length = 0;
    rt::Dynamic result = isArray(index, length) ? array(index, length) : object(index);
    --depth_;
    // A stopped walk leaves a half-filled result, which must be neither returned nor remembered as
    // the table's value.
    if (reading_.stopped()) return rt::Dynamic();
    read_.emplace(identity, result);
    return result;
  }

  // Every key a whole 32-bit number no larger than the array limit.
  bool isArray(int index, int32_t& length) {
    int64_t keys = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
      // Only the key stays on the stack, as lua_next needs it to find the following entry.
      lua_pop(L, 1);
      // A table with more keys than a reading takes stops the walk here.
      if (reading_.stopped() || reading_.values + ++keys > LuaValues::kMaxValues) {
        // Keys count on top of the values already read: with 4000 values behind it, a table is
        // refused at its 97th key. A reading that had already run out of units keeps that as its
        // only reason.
        if (!reading_.overBudget) reading_.tooBig = true;
        lua_pop(L, 1);
        return false;
      }
      if (lua_type(L, -1) != LUA_TNUMBER) {
        lua_pop(L, 1);
        return false;
      }
      const double key = lua_tonumber(L, -1);
      // A key of 1.5 differs from its integer form and makes the table an object; 65536 is still
      // accepted and 65537 is not. Zero and negative keys pass this test but never raise the
      // length.
      if (key != static_cast<double>(rt::Std::int_(key)) || key > LuaValues::kMaxArrayLength) {
        lua_pop(L, 1);
        return false;
      }
      if (key > length) length = static_cast<int32_t>(key);
    }
    // An empty table gets here with length 0, so it reads as an empty array and not as an object.
    return true;
  }

  // Length is the largest key, not the number of entries, and is paid for before the memory is
  // taken: a lone entry at key 65536 costs 65536 / 4 = 16384 units.
  rt::Dynamic array(int index, int32_t length) {
    // The gaps of a sparse table are made too.
    if (!spend(length / LuaValues::kFieldsPerUnit)) return rt::Dynamic();
    auto result = rt::make<rt::DynamicArray>();
    result->items.resize(static_cast<size_t>(length));
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
      const lua_Integer key = lua_tointeger(L, -2);
      // The index is in range because isArray took the length from these same keys. A dropped
      // key's value is never converted, so it costs nothing here.
      if (key >= 1) result->items[static_cast<size_t>(key - 1)] = value(-1);
      lua_pop(L, 1);
      if (reading_.stopped()) {
        // Leaving the walk early means lua_next will not consume the last key, so it is popped by
        // hand.
        lua_pop(L, 1);
        break;
      }
    }
    return rt::Dynamic(result);
  }

  rt::Dynamic object(int index) {
    // isArray also answers false when it stops the reading, which leads here; the table is then
    // not walked again.
    if (reading_.stopped()) return rt::Dynamic();
    auto result = rt::make<rt::AnonObject>();
    int64_t fields = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
      // The charge grows with the fields already stored: the first four add nothing, the next four
      // one unit each, the next four two each. Twelve fields add 0 + 4 + 8 = 12 units to those of
      // their values.
      if (!spend(fields++ / LuaValues::kFieldsPerUnit)) {
        // Both the key and its value are still on the stack at this point.
        lua_pop(L, 2);
        break;
      }
      const int type = lua_type(L, -2);
      if (type == LUA_TSTRING) {
        size_t length = 0;
        const char* name = lua_tolstring(L, -2, &length);
        result->set(std::string_view(name, length), value(-1));
      } else if (type == LUA_TNUMBER) {
        // Not lua_tolstring: that would turn the key itself into a string
        // and break the walk.
        result->set(rt::Dynamic::floatToString(lua_tonumber(L, -2)), value(-1));
      } else if (type == LUA_TBOOLEAN) {
        result->set(lua_toboolean(L, -2) ? "true" : "false", value(-1));
      } else {
        unsupported();
      }
      lua_pop(L, 1);
      if (reading_.stopped()) {
        lua_pop(L, 1);
        break;
      }
    }
    return rt::Dynamic(result);
  }

  bool onPath(const void* identity) const {
    for (int i = 0; i < depth_; ++i) {
      if (path_[i] == identity) return true;
    }
    return false;
  }

  // With five values on the stack, -1 becomes 5. Pseudo-indices such as the registry do not depend
  // on the top and stay as they are.
  int absolute(int index) const { return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(L) + index + 1; }

  void unsupported() {
    if (reportedUnsupported_) return;
    reportedUnsupported_ = true;
    RT_TRACE("return value not supported");
  }

  void tooDeep() {
    if (reportedDepth_) return;
    reportedDepth_ = true;
    RT_TRACE("table nested too deeply or containing itself; read as nil");
  }

  lua_State* L;
  LuaValues::Reading& reading_;
  // The tables read so far: one reached again is not read again.
  std::unordered_map<const void*, rt::Dynamic> read_;
  // Only the first depth_ entries mean anything; older ones are left behind and overwritten.
  std::array<const void*, LuaValues::kMaxDepth> path_{};
  int depth_ = 0;
  bool reportedUnsupported_ = false;
  bool reportedDepth_ = false;
};

// Writes one host value to the stack, with push and container calling each other for nested ones.
// There is no memory of finished containers, so one that is reachable by two routes becomes two
// separate Lua tables. Once ok_ is false it stays false, and it also limits the diagnostics to one
// per conversion, whichever kind comes first.
class ToLua {
 public:
  explicit ToLua(lua_State* state) : L(state) {}

  // Pushes exactly one value.
  void push(const rt::Dynamic& value) {
    switch (value.kind()) {
      case rt::Dynamic::Kind::Null: lua_pushnil(L); return;
      case rt::Dynamic::Kind::Bool: lua_pushboolean(L, value.asBool() ? 1 : 0); return;
      case rt::Dynamic::Kind::Int: lua_pushinteger(L, value.asInt()); return;
      case rt::Dynamic::Kind::Float: lua_pushnumber(L, value.toFloat()); return;
      case rt::Dynamic::Kind::String: {
        const std::string& text = value.asString();
        lua_pushlstring(L, text.data(), text.size());
        return;
      }
      case rt::Dynamic::Kind::Array: return container(value, value.asArray().get());
      case rt::Dynamic::Kind::Object: return container(value, value.asObject().get());
      default: return unsupported();
    }
  }

  bool ok() const { return ok_; }

 private:
  void container(const rt::Dynamic& value, const void* identity) {
    if (depth_ >= LuaValues::kMaxDepth || onPath(identity) || !lua_checkstack(L, 3)) {
      if (ok_) RT_TRACE("value nested too deeply or containing itself; passed as nil");
      ok_ = false;
      lua_pushnil(L);
      return;
    }
    path_[depth_++] = identity;
    if (value.isArray()) {
      const auto& items = value.asArray()->items;
      lua_createtable(L, static_cast<int>(items.size()), 0);
      for (size_t i = 0; i < items.size(); ++i) {
        push(items[i]);
        // Pops the pushed element and stores it one higher, so position 0 becomes key 1. A null
        // element stores nil and leaves a hole at its key.
        lua_rawseti(L, -2, static_cast<int>(i + 1));
      }
    } else {
      lua_createtable(L, 0, 0);
      for (const auto& [name, field] : value.asObject()->fields()) {
        lua_pushlstring(L, name.data(), name.size());
        push(field);
        // Takes the name and the value off the stack together, which works only because push adds
        // exactly one value even when it fails. A null field leaves no key in the table.
        lua_rawset(L, -3);
      }
    }
    --depth_;
  }

  bool onPath(const void* identity) const {
    for (int i = 0; i < depth_; ++i) {
      if (path_[i] == identity) return true;
    }
    return false;
  }

  void unsupported() {
    if (ok_) RT_TRACE("vurn value not supported");
    ok_ = false;
    lua_pushnil(L);
  }

  lua_State* L;
  std::array<const void*, LuaValues::kMaxDepth> path_{};
  int depth_ = 0;
  bool ok_ = true;
};

}  // namespace

rt::Dynamic LuaValues::toHost(lua_State* state, int index, Reading& reading) {
  rt::Dynamic value = ToHost(state, reading).value(index);
  // Nested values may have been converted before the limit was hit; the caller gets null and no
  // partial result.
  return reading.stopped() ? rt::Dynamic() : value;
}

bool LuaValues::push(lua_State* state, const rt::Dynamic& value) {
  ToLua pusher(state);
  pusher.push(value);
  return pusher.ok();
}

rt::Dynamic LuaValues::convert(const rt::Dynamic& value, std::string_view type) {
  if (!value.isString() || type.empty()) return value;
  const std::string& text = value.asString();
  if (type == "float") return rt::Dynamic(rt::Std::parseFloat(text));
  if (type == "int") {
    std::optional<int32_t> number = rt::Std::parseInt(text);
    // Text without a readable integer gives null, so the caller can tell it from a real 0.
    return number ? rt::Dynamic(*number) : rt::Dynamic();
  }
  if (type == "bool") return rt::Dynamic(text == "true");
  return value;
}

}  // namespace beatwick
