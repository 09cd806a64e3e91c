#pragma once
// The platform family a mapping was written for; nothing in the engine sets it.
#include <cstdint>
#include <string>

namespace brindlekit {

enum class Manufacturer : int32_t { AdobeWindows, GooglePepper, Unknown };

// "Manufacturer." followed by the value's name.
std::string nameOf(Manufacturer manufacturer);

}  // namespace brindlekit
