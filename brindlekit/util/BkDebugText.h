#pragma once
// Builds an engine object's debug text: "(" then label-value pairs written as
// "label: value" and separated by " | ", then ")". Numbers are rounded to
// `precision` decimals first (the debugger's setting; 3 unless changed).
#include <cstdint>
#include <string>
#include <string_view>

namespace brindlekit {

class BkDebugText {
 public:
  static int32_t precision;

  BkDebugText& add(std::string_view label, double value);
  BkDebugText& add(std::string_view label, std::string_view value);
  std::string text() const;

 private:
  void separate();

  std::string body_;
};

}  // namespace brindlekit
