#pragma once

#include <cstdint>
#include <optional>

namespace display {

// How a drawing combines with what is below it. The engine only compares these
// values; the numbers are stable so they can be stored and sorted.
enum class BlendMode : uint8_t {
  Add = 0,
  Alpha = 1,
  Darken = 2,
  Difference = 3,
  Erase = 4,
  Hardlight = 5,
  Invert = 6,
  Layer = 7,
  Lighten = 8,
  Multiply = 9,
  Normal = 10,
  Overlay = 11,
  Screen = 12,
  Shader = 13,
  Subtract = 14,
};

// Triangle culling of Graphics::drawTriangles: Negative drops triangles wound
// clockwise on screen (y down), Positive those wound counter-clockwise.
enum class TriangleCulling : uint8_t {
  Negative = 0,
  None = 1,
  Positive = 2,
};

// Texture sampling of a shader input ("linear", "nearest").
enum class TextureFilter : uint8_t {
  Anisotropic = 0,
  Default = 3,
  Linear = 4,
  Nearest = 5,
};

// No blend mode, the mode's byte still holding one. An unset optional of a
// one-byte mode leaves that byte without a value, and a copy or a
// `value_or` compiled without a branch reads it: members that may hold no
// mode start from this instead.
inline std::optional<BlendMode> noBlendMode() {
  std::optional<BlendMode> none = BlendMode::Normal;
  none.reset();
  return none;
}

// The mode set, or Normal; the mode's byte read only when one is set. A
// plain `value_or` becomes a load of both bytes and a select, which reads
// an unset optional's mode byte (callers pass std::nullopt): the empty
// barrier keeps the read on its own branch.
inline BlendMode modeOrNormal(const std::optional<BlendMode>& mode) {
  if (!mode.has_value()) return BlendMode::Normal;
  asm volatile("" ::: "memory");
  return *mode;
}

}  // namespace display
