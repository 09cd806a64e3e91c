#pragma once
// A pair of values of one type, start and end, with an "in use" flag.
#include <optional>
#include <string>
#include <type_traits>

#include "brindlekit/util/BkDebugText.h"
#include "runtime/Object.h"

namespace brindlekit {

template <class T>
class BkRange : public rt::Object {
 public:
  // Without an end the range ends where it starts.
  explicit BkRange(T start, std::optional<T> end = std::nullopt) { set(start, end); }

  BkRange& set(T start, std::optional<T> end = std::nullopt) {
    this->start = start;
    this->end = end ? *end : start;
    return *this;
  }

  // Compares the values only, not `active`.
  bool equals(const BkRange& other) const { return start == other.start && end == other.end; }

  std::string toString() const {
    BkDebugText text;
    if constexpr (std::is_arithmetic_v<T>) {
      text.add("start", static_cast<double>(start)).add("end", static_cast<double>(end));
    } else {
      text.add("start", std::string_view(start)).add("end", std::string_view(end));
    }
    return text.text();
  }

  T start;
  T end;
  bool active = true;
};

}  // namespace brindlekit
