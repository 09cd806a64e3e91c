#pragma once
// The engine side of the debugger's command console: turns a typed line into
// an expression, runs it against the names the console was given, and lists
// the field names of any value for completion. `init` must run first.
#include <string>
#include <vector>

#include "brindlekit/system/debug/console/ConsoleParser.h"
#include "brindlekit/system/debug/console/Interp.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class ConsoleUtil : public rt::Object {
 public:
  ConsoleUtil() = delete;

  static rt::Ref<ConsoleParser> parser;
  static rt::Ref<Interp> interp;

  // A new parser (object literals and type annotations accepted) and a new
  // interpreter, dropping every name given before.
  static void init();
  // One trailing ";" is dropped before parsing.
  static rt::Ref<ConsoleExpr> parseCommand(const std::string& input);
  static rt::Dynamic runCommand(const std::string& command);
  static rt::Dynamic runExpr(const ConsoleExpr& expression);
  // Objects (null, strings, instances, records, lists, classes) and
  // functions under a name; anything else is ignored.
  static void registerObject(const std::string& alias, const rt::Dynamic& object);
  static void registerFunction(const std::string& alias, const rt::Dynamic& function);
  // The names completion offers for a value: the statics of a class, the
  // fields of an object's class, accessors shown once under their
  // property's name; nothing for other values.
  static std::vector<std::string> getFields(const rt::Dynamic& object);
  // Alphabetical without regard to case, the names starting with "_" last.
  static std::vector<std::string> sortFields(const std::vector<std::string>& fields);
  static void log(const rt::Dynamic& value);
};

}  // namespace brindlekit
