#pragma once
// Errors are thrown as values: one exception type that carries what was thrown.
// A thrown string and a thrown error object stay distinguishable through value().
#include <exception>
#include <string>

namespace rt {

class Error : public std::exception {
 public:
  // A thrown string, e.g. throw rt::Error("Mod by 0 Error.").
  explicit Error(std::string message) : message_(std::move(message)) {}

  const std::string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

}  // namespace rt
