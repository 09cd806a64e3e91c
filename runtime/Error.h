#pragma once
// Errors are thrown as values: one exception type that carries what was thrown.
// A thrown string and a thrown error object stay distinguishable through value():
// throw rt::Error("Mod by 0 Error.") carries a String, throw rt::Error(rt::Dynamic(obj))
// carries the object itself, which a handler can inspect or rethrow unchanged.
#include <exception>
#include <string>

#include "runtime/Dynamic.h"

namespace rt {

class Error : public std::exception {
 public:
  // A thrown string, e.g. throw rt::Error("Mod by 0 Error.").
  explicit Error(std::string message) : value_(message), message_(std::move(message)) {}
  explicit Error(const char* message) : Error(std::string(message)) {}
  // Any thrown value; the message is its text form.
  explicit Error(Dynamic value) : value_(std::move(value)), message_(value_.toString()) {}

  const Dynamic& value() const noexcept { return value_; }
  bool isString() const noexcept { return value_.isString(); }
  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  Dynamic value_;
  std::string message_;
};

}  // namespace rt
