/*
 * Keeps the one parser and the one interpreter that the whole console shares, and joins them: a
 * command goes through parseCommand to a chunk and through runExpr to a value. Registered names
 * land in the interpreter's `variables`, where running lines find them. Apart from this, the code
 * collects and orders the member names shown for completion. Parsing, running and registering an
 * accepted value throw until init has been called.
 */
#include "brindlekit/system/debug/console/ConsoleUtil.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/system/debug/log/LogStyle.h"
#include "brindlekit/system/frontEnds/LogFrontEnd.h"
#include "brindlekit/util/BkStringUtil.h"
#include "runtime/ClassInfo.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace brindlekit {

rt::Ref<ConsoleParser> ConsoleUtil::parser;
rt::Ref<Interp> ConsoleUtil::interp;

namespace {

Interp& running() {
  // Gives a clear error in place of a null dereference. The reference returned is good until init
  // replaces the interpreter.
  if (!ConsoleUtil::interp) throw rt::Error("The console is not started (ConsoleUtil.init)");
  return *ConsoleUtil::interp;
}

bool isObjectValue(const rt::Dynamic& value) {
  return value.isNull() || value.isString() || value.isInstance() || value.isObject() || value.isArray() ||
         value.isMap() || value.isClass();
}

std::vector<std::string> staticNames(const rt::ClassInfo& info) {
  std::vector<std::string> names;
  for (const rt::Member& member : info.members()) {
    // Instance members are left out, since they cannot be reached through the class itself.
    if (member.kind == rt::Member::Kind::StaticField || member.kind == rt::Member::Kind::StaticMethod) {
      names.push_back(member.name);
    }
  }
  return names;
}

bool listed(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void ConsoleUtil::init() {
  parser = rt::make<ConsoleParser>();
  parser->allowJSON = true;
  parser->allowTypes = true;
  interp = rt::make<Interp>();
}

rt::Ref<ConsoleExpr> ConsoleUtil::parseCommand(const std::string& input) {
  if (!parser) throw rt::Error("The console is not started (ConsoleUtil.init)");
  std::string text = input;
  // Only the very last character counts: "x;;" becomes "x;", and "x; " with a space after it is
  // unchanged.
  if (!text.empty() && text.back() == ';') text.pop_back();
  return parser->parseString(text);
}

rt::Dynamic ConsoleUtil::runCommand(const std::string& command) { return runExpr(*parseCommand(command)); }

rt::Dynamic ConsoleUtil::runExpr(const ConsoleExpr& expression) { return running().execute(expression); }

void ConsoleUtil::registerObject(const std::string& alias, const rt::Dynamic& object) {
  if (isObjectValue(object)) running().variables[alias] = object;
}

void ConsoleUtil::registerFunction(const std::string& alias, const rt::Dynamic& function) {
  if (function.isFunction()) running().variables[alias] = function;
}

std::vector<std::string> ConsoleUtil::getFields(const rt::Dynamic& object) {
  std::vector<std::string> raw;
  if (object.isClass()) {
    raw = staticNames(*object.asClass());
  } else if (object.isInstance() || object.isObject()) {
    raw = rt::Reflect::fields(object);
  }
  if (auto constructs = std::find(raw.begin(), raw.end(), "__constructs__"); constructs != raw.end()) {
    raw.erase(constructs);
  }
  std::vector<std::string> filtered;
  for (const std::string& name : raw) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    const bool accessor = name.rfind("get_", 0) == 0 || name.rfind("set_", 0) == 0;
    if (!accessor) {
      filtered.push_back(name);
      continue;
    }
    const std::string property = name.substr(4);
    // With get_x and set_x but no x, the first adds "x" and the second finds it in `filtered`. If
    // x is itself a member, `raw` holds it and both accessors are dropped, whatever their order.
    if (!listed(raw, property) && !listed(filtered, property)) filtered.push_back(property);
  }
  return sortFields(filtered);
}

std::vector<std::string> ConsoleUtil::sortFields(const std::vector<std::string>& fields) {
  std::vector<std::string> plain, underscored;
  // The two groups are sorted apart and then joined, so b, _a, A comes out as A, b, _a.
  for (const std::string& name : fields) (name.rfind('_', 0) == 0 ? underscored : plain).push_back(name);
  BkStringUtil::sortAlphabetically(plain);
  BkStringUtil::sortAlphabetically(underscored);
  plain.insert(plain.end(), underscored.begin(), underscored.end());
  return plain;
}

void ConsoleUtil::log(const rt::Dynamic& value) {
  if (!BkG::log) return;
  auto list = rt::make<rt::DynamicArray>();
  // The log takes a list of values, so the single value is wrapped in one. Without a log the call
  // does nothing.
  list->push(value);
  BkG::log->advanced(rt::Dynamic(list), LogStyle::CONSOLE.get());
}

}  // namespace brindlekit
