#pragma once
// Whether a stick presses its four direction buttons: BOTH and ONLY_DIGITAL
// do (its analog values stay readable with either), ONLY_ANALOG does not.
#include <cstdint>
#include <string>

namespace brindlekit {

enum class BkAnalogToDigitalMode : int32_t { BOTH, ONLY_DIGITAL, ONLY_ANALOG };

std::string nameOf(BkAnalogToDigitalMode mode);

}  // namespace brindlekit
