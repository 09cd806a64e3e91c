#pragma once
// Values across the border between the game and a modchart's Lua state.
//
// Lua to host: nil -> null, boolean -> Bool, number -> Float (never Int),
// string -> String, table -> Array when every key is a whole number that fits
// 32 bits (entry at key k goes to position k - 1, gaps are null, keys below 1
// are dropped), otherwise an anonymous object whose field names are the keys'
// text. Functions, userdata and threads become null with one
// "return value not supported" diagnostic per conversion.
//
// Host to Lua: null, Bool, Int, Float, String, Array and anonymous objects;
// anything else pushes nil (one "vurn value not supported" diagnostic), so the
// stack always gains exactly one value.
//
// Both directions stop at kMaxDepth levels of nesting and at tables that
// contain themselves (the value becomes null / nil with a diagnostic), and a
// table whose largest key is beyond kMaxArrayLength reads as an object, so a
// script cannot make the game build a huge array from one sparse entry.
//
// Reading a script's value is work the script pays for: every value read is
// charged a unit (a field of an object more, as it is looked up among the
// fields before it) against the units the reading may spend, and a table
// reached twice is read once (both places hold the same host value). A
// reading that would spend more stops there (`overBudget`); one of more
// than kMaxValues values is refused (`tooBig`): nothing the game reads
// takes more.
#include <cstdint>
#include <string_view>

#include "runtime/Dynamic.h"

struct lua_State;

namespace beatwick {

class LuaValues {
 public:
  static constexpr int kMaxDepth = 32;
  static constexpr int32_t kMaxArrayLength = 1 << 16;
  static constexpr int64_t kMaxValues = 4096;
  // Object fields looked up for a unit of work.
  static constexpr int64_t kFieldsPerUnit = 4;

  // What readings have spent, and may spend (below zero: no bound).
  struct Reading {
    int64_t unitsLeft = -1;
    int64_t spent = 0;
    int64_t values = 0;
    bool overBudget = false;
    bool tooBig = false;
    bool stopped() const { return overBudget || tooBig; }
  };

  // The value at the stack index, converted; the stack is left as it was.
  // A stopped reading gives null.
  static rt::Dynamic toHost(lua_State* state, int index, Reading& reading);
  static rt::Dynamic toHost(lua_State* state, int index) {
    Reading reading;
    return toHost(state, index, reading);
  }
  // Pushes one value; false when (part of) it could not be carried.
  static bool push(lua_State* state, const rt::Dynamic& value);

  // A text read back as the type the caller asks for: "float" (NaN when no
  // number can be read), "int" (decimal or 0x hex; null without digits) or
  // "bool" (true only for exactly "true"). Other values and types: unchanged.
  static rt::Dynamic convert(const rt::Dynamic& value, std::string_view type);
};

}  // namespace beatwick
