/*
 * Composes the message of a failed conversion from the value, its kind and the expected type, as
 * in: Cannot convert "abc" (String) to Float.
 */
#include "runtime/ConversionError.h"

namespace rt {

namespace {

const char* kindName(const Dynamic& value) {
  switch (value.kind()) {
    case Dynamic::Kind::Null: return "null";
    case Dynamic::Kind::Bool: return "Bool";
    case Dynamic::Kind::Int: return "Int";
    case Dynamic::Kind::Float: return "Float";
    case Dynamic::Kind::String: return "String";
    case Dynamic::Kind::Array: return "Array";
    case Dynamic::Kind::Object: return "anonymous object";
    case Dynamic::Kind::Map: return "Map";
    case Dynamic::Kind::Function: return "function";
    case Dynamic::Kind::Instance: return "object";
    case Dynamic::Kind::Class: return "class";
  }
  return "value";
}

std::string describe(const Dynamic& value, std::string_view expected) {
  // Quotes tell the String "5" from the Int 5.
  std::string text = value.isString() ? "\"" + value.asString() + "\"" : value.toString();
  // A long text would bury the point of the message.
  constexpr size_t kShown = 60;
  // The limit counts the quotes: a 70-character string is 72 long here and keeps its opening quote
  // and 59 characters.
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  return "Cannot convert " + text + " (" + kindName(value) + ") to " + std::string(expected);
}

}  // namespace

// Hands on the location captured where the error was constructed.
ConversionError::ConversionError(const Dynamic& value, std::string_view expected, std::source_location where)
    : Error(describe(value, expected), where) {}

}  // namespace rt
