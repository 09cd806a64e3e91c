#pragma once
// Finding the actor a modchart names and reaching its members by name, with
// Lua errors that name the id: "unknown actor: <id>" when the lookup finds
// nothing (or a plain value), and "actor <id> has no <member>" when the object
// lacks what the function needs.
#include <span>
#include <string_view>

#include "runtime/Dynamic.h"
#include "source/modchart/ModchartArgs.h"

namespace beatwick {

class ModchartState;

class ModchartActors {
 public:
  // The actor named by the text parameter at `idAt`.
  static rt::Dynamic find(ModchartState& bridge, const ModchartArgs& args, size_t idAt);
  static rt::Dynamic field(const rt::Dynamic& actor, const ModchartArgs& args, size_t idAt, std::string_view name);
  static void set(const rt::Dynamic& actor, const ModchartArgs& args, size_t idAt, std::string_view name,
                  const rt::Dynamic& value);
  static void call(const rt::Dynamic& actor, const ModchartArgs& args, size_t idAt, std::string_view name,
                   std::span<const rt::Dynamic> callArgs);
  // The id as the script gave it, for messages and callbacks ("nil" when absent).
  static std::string idText(const ModchartArgs& args, size_t idAt);

 private:
  [[noreturn]] static void lacks(const ModchartArgs& args, size_t idAt, std::string_view name);
};

}  // namespace beatwick
