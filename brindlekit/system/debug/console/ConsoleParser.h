#pragma once
// Turns a console line into an expression the console's interpreter runs.
// The console's language is Lua: a line that is an expression gives its
// value, any other line runs as statements and gives null. Table
// constructors are the object literals (`{x = 1, y = 2}`, and with
// `allowJSON` on also `{"x": 1, "y": 2}`); with
// `allowTypes` on, a name may carry a type annotation (`local n: Int = 3`),
// which is checked for form and otherwise ignored. A syntax error is thrown
// as an rt::Error whose message says where.
#include <string>

#include "runtime/Object.h"

namespace brindlekit {

// A parsed line: the Lua chunk to run.
class ConsoleExpr : public rt::Object {
 public:
  explicit ConsoleExpr(std::string chunk) : chunk(std::move(chunk)) {}
  const std::string chunk;
};

class ConsoleParser : public rt::Object {
 public:
  bool allowJSON = false;
  bool allowTypes = false;

  rt::Ref<ConsoleExpr> parseString(const std::string& text) const;

 private:
  std::string withoutTypes(const std::string& text) const;
  std::string withJsonKeys(const std::string& text) const;
};

}  // namespace brindlekit
