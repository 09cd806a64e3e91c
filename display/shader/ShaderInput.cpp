/*
 * Sets a texture input's name and index, which have no setters afterwards.
 */
#include "display/shader/ShaderInput.h"

#include "display/BitmapData.h"

namespace display {

ShaderInput::ShaderInput(std::string name, int index) : name_(std::move(name)), index_(index) {}

ShaderInput::~ShaderInput() = default;

}  // namespace display
