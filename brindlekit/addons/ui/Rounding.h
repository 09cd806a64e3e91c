#pragma once
// How a layout value is rounded (a layout's "round" attribute).
#include <cstdint>
#include <ostream>
#include <string>

namespace brindlekit {

enum class Rounding : int32_t { Floor, Ceil, Round, None };

// "Rounding.Floor" and so on, the names the mode is made by.
std::string toString(Rounding mode);
inline std::ostream& operator<<(std::ostream& out, Rounding mode) { return out << toString(mode); }

}  // namespace brindlekit
