#pragma once
// Errors are thrown as values: one exception type that carries what was thrown.
// A thrown string and a thrown error object stay distinguishable through value():
// throw rt::Error("Mod by 0 Error.") carries a String, throw rt::Error(rt::Dynamic(obj))
// carries the object itself, which a handler can inspect or rethrow unchanged.
// Each error remembers the source position that raised it, which the uncaught
// error handler prints.
#include <cstdint>
#include <exception>
#include <source_location>
#include <string>

#include "runtime/Dynamic.h"

namespace rt {

class Error : public std::exception {
 public:
  // A thrown string, e.g. throw rt::Error("Mod by 0 Error.").
  explicit Error(std::string message, std::source_location where = std::source_location::current())
      : value_(message), message_(std::move(message)), where_(where) {}
  explicit Error(const char* message, std::source_location where = std::source_location::current())
      : Error(std::string(message ? message : "null"), where) {}
  // Any thrown value; the message is its text form.
  explicit Error(Dynamic value, std::source_location where = std::source_location::current())
      : value_(std::move(value)), message_(value_.toString()), where_(where) {}

  const Dynamic& value() const noexcept { return value_; }
  bool isString() const noexcept { return value_.isString(); }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

  // Where the error was raised.
  const char* file() const noexcept { return where_.file_name(); }
  uint32_t line() const noexcept { return where_.line(); }

 private:
  Dynamic value_;
  std::string message_;
  std::source_location where_;
};

}  // namespace rt
