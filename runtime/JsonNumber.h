#pragma once
// The value of one JSON number, from its text as the parser matched it.
//
// The conversion is done here rather than by the JSON library: its
// full-precision path crashes on valid numbers such as "0." followed by
// hundreds of zeros, and any number a file holds must either read back as
// the nearest double or be refused. Integers keep the widest exact kind they
// fit; other numbers become the correctly rounded double, magnitudes below
// the smallest double become a signed zero, and only magnitudes beyond the
// largest double are refused.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

class JsonNumber {
 public:
  enum class Kind { Int, Uint, Int64, Uint64, Double };

  // Nothing when the number is too big to be stored in a double. The text
  // must already match JSON's number grammar.
  static std::optional<JsonNumber> parse(std::string_view text);

  // Passes the value on to a JSON event handler under its kind.
  template <class Handler>
  bool sendTo(Handler& handler) const {
    switch (kind) {
      case Kind::Int: return handler.Int(static_cast<int>(integer));
      case Kind::Uint: return handler.Uint(static_cast<unsigned>(unsignedInteger));
      case Kind::Int64: return handler.Int64(integer);
      case Kind::Uint64: return handler.Uint64(unsignedInteger);
      case Kind::Double: break;
    }
    return handler.Double(real);
  }

  // The reason given for a refused number, as the parser words its errors.
  static constexpr const char* kTooBig = "Number too big to be stored in double.";

  Kind kind = Kind::Int;
  int64_t integer = 0;           // Int and Int64
  uint64_t unsignedInteger = 0;  // Uint and Uint64
  double real = 0;               // Double

 private:
  static std::optional<JsonNumber> parseInteger(std::string_view text);
  static std::optional<JsonNumber> parseReal(std::string_view text);
  static bool exceedsOne(std::string_view text);
};

}  // namespace rt
