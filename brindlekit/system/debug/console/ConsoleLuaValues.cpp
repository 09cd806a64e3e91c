/*
 * Carries values between the engine and Lua in both directions. push turns simple values into
 * Lua's own and wraps the rest in a userdata holding an rt::Dynamic; read does the reverse and
 * also builds engine lists and records from Lua tables. The metatable set up by install sends
 * field access, calls, comparison and collection of those handles to the functions here. Field
 * access goes on to the interpreter stored in the registry, and most handlers run inside guarded,
 * which turns engine exceptions into Lua errors.
 */
#include "brindlekit/system/debug/console/ConsoleLuaValues.h"

#include <lua.hpp>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "brindlekit/system/debug/console/ConsoleInterpreter.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Type.h"

namespace brindlekit {

namespace {

constexpr const char* kHandleType = "brindlekit.console.value";
constexpr const char* kInterpreterKey = "brindlekit.console.interpreter";
// Lists and records written by a line nest at most this deep.
constexpr int kMaxTableDepth = 32;

// The registry holds a bare pointer, so the interpreter must stay at its address as long as the
// state is in use.
ConsoleInterpreter& interpreterOf(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kInterpreterKey);
  auto* interpreter = static_cast<ConsoleInterpreter*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return *interpreter;
}

rt::Dynamic* handleAt(lua_State* L, int index) {
  return static_cast<rt::Dynamic*>(luaL_checkudata(L, index, kHandleType));
}

// Unlike handleAt, this raises no Lua error: a value that is no userdata, or whose metatable is
// not the handles' own, gives null. The two metatables compared are popped again, which leaves the
// stack as it was.
rt::Dynamic* handleOrNull(lua_State* L, int index) {
  void* data = lua_touserdata(L, index);
  if (!data || !lua_getmetatable(L, index)) return nullptr;
  luaL_getmetatable(L, kHandleType);
  const bool ours = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return ours ? static_cast<rt::Dynamic*>(data) : nullptr;
}

// Runs the body; a C++ error it throws becomes a Lua error once the
// exception is gone, so no C++ object is skipped by the Lua unwinding.
template <class Body>
int guarded(lua_State* L, Body&& body) {
  try {
    return body();
  } catch (const rt::Error& error) {
    lua_pushstring(L, error.message().c_str());
  } catch (const std::exception& error) {
    lua_pushstring(L, error.what());
  }
  // The message pushed by the catch block is on top of the stack and becomes the error value.
  return lua_error(L);
}

rt::Dynamic numberValue(double n) {
  // Lua has one number type, so whole values in the 32-bit range become Int again: 3.0 gives Int
  // 3, while 2.5 and 3000000000 stay Float. The range is tested before the cast, which is
  // undefined for values that do not fit.
  if (std::floor(n) == n && n >= -2147483648.0 && n <= 2147483647.0) return rt::Dynamic(static_cast<int32_t>(n));
  return rt::Dynamic(n);
}

rt::Dynamic tableValue(lua_State* L, int index, int depth);

rt::Dynamic readAt(lua_State* L, int index, int depth) {
  switch (lua_type(L, index)) {
    case LUA_TNIL: return rt::Dynamic();
    case LUA_TBOOLEAN: return rt::Dynamic(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER: return numberValue(lua_tonumber(L, index));
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return rt::Dynamic(std::string(text, length));
    }
    case LUA_TTABLE: return tableValue(L, index, depth + 1);
    case LUA_TUSERDATA:
      if (rt::Dynamic* handle = handleOrNull(L, index)) return *handle;
      break;
    default: break;
  }
  throw rt::Error(std::string("A Lua ") + lua_typename(L, lua_type(L, index)) + " has no engine form");
}

// A table with the keys 1 … n only is a list; any other a record of its
// string keys.
rt::Dynamic tableValue(lua_State* L, int index, int depth) {
  // The outermost table has depth 1, so 32 levels pass and the 33rd throws. This also ends the
  // recursion for a table that contains itself.
  if (depth > kMaxTableDepth) throw rt::Error("Tables nest too deep for the engine");
  // A relative index would point elsewhere once lua_next pushes keys and values, so it is made
  // absolute first: -1 on a stack of 5 becomes 5.
  const int table = index < 0 ? lua_gettop(L) + index + 1 : index;
  const size_t length = lua_objlen(L, table);
  size_t keys = 0;
  lua_pushnil(L);
  while (lua_next(L, table)) {
    ++keys;
    lua_pop(L, 1);
  }
  // `{10, 20}` has length 2 and 2 keys, so it is a list. `{10, x = 1}` has length 1 but 2 keys, so
  // it becomes a record with only x. An empty table becomes an empty record.
  if (keys == length && length > 0) {
    auto list = rt::make<rt::DynamicArray>();
    for (size_t i = 1; i <= length; ++i) {
      lua_rawgeti(L, table, static_cast<int>(i));
      list->push(readAt(L, -1, depth));
      lua_pop(L, 1);
    }
    return rt::Dynamic(list);
  }
  auto record = rt::make<rt::AnonObject>();
  lua_pushnil(L);
  while (lua_next(L, table)) {
    // The type is tested first because lua_tostring changes a number key into a string in place,
    // which would confuse the next lua_next.
    if (lua_type(L, -2) == LUA_TSTRING) record->set(lua_tostring(L, -2), readAt(L, -1, depth));
    lua_pop(L, 1);
  }
  return rt::Dynamic(record);
}

std::string keyAt(lua_State* L, int index) {
  // A numeric key loses its fraction: 2.0 gives "2", and so does 2.7.
  if (lua_type(L, index) == LUA_TNUMBER) return std::to_string(static_cast<long long>(lua_tonumber(L, index)));
  if (lua_type(L, index) != LUA_TSTRING) throw rt::Error("Field names are strings");
  return lua_tostring(L, index);
}

int indexHandle(lua_State* L) {
  return guarded(L, [L] {
    const rt::Dynamic& target = *handleAt(L, 1);
    if (target.isArray() && lua_type(L, 2) == LUA_TNUMBER) {
      ConsoleLuaValues::push(L, target.asArray()->get(static_cast<size_t>(lua_tonumber(L, 2))));
      return 1;
    }
    // "length" on a list is answered here and does not reach the interpreter's hook; any other
    // name does.
    if (target.isArray() && keyAt(L, 2) == "length") {
      lua_pushnumber(L, static_cast<double>(target.asArray()->size()));
      return 1;
    }
    ConsoleLuaValues::push(L, interpreterOf(L).get(target, keyAt(L, 2)));
    return 1;
  });
}

int newIndexHandle(lua_State* L) {
  return guarded(L, [L] {
    const rt::Dynamic& target = *handleAt(L, 1);
    // The value is converted before the target is touched, so a value with no engine form leaves
    // the list or object unchanged.
    const rt::Dynamic value = ConsoleLuaValues::read(L, 3);
    if (target.isArray() && lua_type(L, 2) == LUA_TNUMBER) {
      const double at = lua_tonumber(L, 2);
      if (at < 0 || at > 1e7) throw rt::Error("Index out of range: " + keyAt(L, 2));
      auto& items = target.asArray()->items;
      // Writing past the end grows the list: index 5 on a list of 2 resizes it to 6, and places 2
      // to 4 get default values.
      if (items.size() <= static_cast<size_t>(at)) items.resize(static_cast<size_t>(at) + 1);
      items[static_cast<size_t>(at)] = value;
      return 0;
    }
    interpreterOf(L).set(target, keyAt(L, 2), value);
    return 0;
  });
}

// `object:method(...)` passes the object first; a method read from that
// object already knows it.
int callHandle(lua_State* L) {
  return guarded(L, [L] {
    const rt::Dynamic callee = *handleAt(L, 1);
    int first = 2;
    // `obj:move(3)` arrives as callee, obj, 3, and `obj.move(3)` as callee, 3. When the method is
    // bound to that same obj, reading starts at slot 3 in the first case, so both calls pass just
    // 3.
    if (callee.isFunction() && callee.asFunction()->isBound() && lua_gettop(L) >= 2) {
      const rt::Dynamic* self = handleOrNull(L, 2);
      if (self && self->isInstance() && self->asInstance().get() == callee.asFunction()->target()) first = 3;
    }
    std::vector<rt::Dynamic> args;
    for (int i = first; i <= lua_gettop(L); ++i) args.push_back(ConsoleLuaValues::read(L, i));
    if (callee.isFunction()) {
      ConsoleLuaValues::push(L, callee.asFunction()->call(rt::Args(args)));
    } else if (callee.isClass()) {
      // Calling a class handle creates an instance with the arguments given to its constructor.
      ConsoleLuaValues::push(L, rt::Type::createInstance(callee.asClass(), rt::Args(args)));
    } else {
      throw rt::Error(callee.toString() + " is not a function");
    }
    return 1;
  });
}

int describeHandle(lua_State* L) {
  return guarded(L, [L] {
    const std::string text = handleAt(L, 1)->toString();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
  });
}

int lengthOfHandle(lua_State* L) {
  const rt::Dynamic& target = *handleAt(L, 1);
  // Handles that are not lists have length 0 rather than raising an error.
  lua_pushnumber(L, target.isArray() ? static_cast<double>(target.asArray()->size()) : 0.0);
  return 1;
}

int sameHandle(lua_State* L) {
  const rt::Dynamic* a = handleOrNull(L, 1);
  const rt::Dynamic* b = handleOrNull(L, 2);
  // Every push of an object makes a new userdata, so Lua's identity test would tell two handles of
  // one object apart. The engine values are compared instead.
  lua_pushboolean(L, a && b && *a == *b);
  return 1;
}

int collectHandle(lua_State* L) {
  // Lua frees the block itself; only the destructor has to be run, to release what the value
  // holds.
  handleAt(L, 1)->~Dynamic();
  return 0;
}

}  // namespace

void ConsoleLuaValues::install(lua_State* L, ConsoleInterpreter& interpreter) {
  lua_pushlightuserdata(L, &interpreter);
  lua_setfield(L, LUA_REGISTRYINDEX, kInterpreterKey);
  luaL_newmetatable(L, kHandleType);
  const luaL_Reg methods[] = {{"__index", indexHandle},       {"__newindex", newIndexHandle},
                              {"__call", callHandle},         {"__tostring", describeHandle},
                              {"__len", lengthOfHandle},      {"__eq", sameHandle},
                              {"__gc", collectHandle},        {nullptr, nullptr}};
  // With a null library name, luaL_register fills the table on top of the stack, here the new
  // metatable.
  luaL_register(L, nullptr, methods);
  // Lines cannot read or replace the handles' metatable.
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, "__metatable");
  lua_pop(L, 1);
}

void ConsoleLuaValues::push(lua_State* L, const rt::Dynamic& value) {
  switch (value.kind()) {
    case rt::Dynamic::Kind::Null: lua_pushnil(L); return;
    case rt::Dynamic::Kind::Bool: lua_pushboolean(L, value.asBool()); return;
    case rt::Dynamic::Kind::Int:
    case rt::Dynamic::Kind::Float: lua_pushnumber(L, value.toFloat()); return;
    case rt::Dynamic::Kind::String: lua_pushlstring(L, value.asString().data(), value.asString().size()); return;
    default: break;
  }
  void* memory = lua_newuserdata(L, sizeof(rt::Dynamic));
  // The value is constructed before the metatable is attached, so __gc cannot run on memory that
  // holds no rt::Dynamic yet.
  new (memory) rt::Dynamic(value);
  luaL_getmetatable(L, kHandleType);
  lua_setmetatable(L, -2);
}

rt::Dynamic ConsoleLuaValues::read(lua_State* L, int index) { return readAt(L, index, 0); }

}  // namespace brindlekit
