#include "brindlekit/system/debug/console/ConsoleParser.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <memory>

#include "runtime/Error.h"
#include "runtime/Regex.h"

namespace brindlekit {

namespace {

struct StateCloser {
  void operator()(lua_State* L) const { lua_close(L); }
};

// Whether the text compiles as a chunk; the parser's message when it does not.
bool compiles(lua_State* L, const std::string& chunk, std::string& message) {
  const int status = luaL_loadbufferx(L, chunk.data(), chunk.size(), "=console", "t");
  if (status != 0) message = lua_isstring(L, -1) ? lua_tostring(L, -1) : "the line cannot be read";
  lua_settop(L, 0);
  return status == 0;
}

std::string firstWord(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  size_t end = start;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
  return text.substr(start, std::max<size_t>(end - start, 1));
}

}  // namespace

rt::Ref<ConsoleExpr> ConsoleParser::parseString(const std::string& text) const {
  // Compiling only: the state runs nothing and needs no libraries.
  std::unique_ptr<lua_State, StateCloser> state(luaL_newstate());
  if (!state) throw rt::Error("The console cannot start its parser");
  std::string source = allowTypes ? withoutTypes(text) : text;
  if (allowJSON) source = withJsonKeys(source);
  std::string asValue, asStatements;
  const std::string asExpression = "return " + source;
  if (compiles(state.get(), asExpression, asValue)) return rt::make<ConsoleExpr>(asExpression);
  if (compiles(state.get(), source, asStatements)) return rt::make<ConsoleExpr>(source);
  // A line that cannot even start as statements was meant as a value.
  const bool startsAsStatement = asStatements.find("near '" + firstWord(source) + "'") == std::string::npos;
  throw rt::Error("Syntax error: " + (startsAsStatement ? asStatements : asValue));
}

std::string ConsoleParser::withoutTypes(const std::string& text) const {
  // `local name: Type` and `function f(a: Type)`: a colon right after a
  // declared name, followed by a type name (capitalised, as types are), is
  // dropped.
  rt::Regex annotation(R"re((\blocal\s+[A-Za-z_]\w*|[(,]\s*[A-Za-z_]\w*)\s*:\s*[A-Z]\w*)re", "g");
  return annotation.replace(text, "$1");
}

std::string ConsoleParser::withJsonKeys(const std::string& text) const {
  // `{"x": 1}` is the table `{["x"] = 1}`.
  rt::Regex key(R"re(([{,]\s*)"([^"\\]*)"\s*:)re", "g");
  return key.replace(text, "$1[\"$2\"] =");
}

}  // namespace brindlekit
