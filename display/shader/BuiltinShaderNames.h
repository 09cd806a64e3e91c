#pragma once

#include <string_view>

namespace display::builtin {

// Attributes and uniforms the renderer fills itself. Shader sources written for
// this layer declare them under these names; everything else a shader declares
// becomes a parameter the caller sets.
inline constexpr std::string_view kPrefix = "openfl_";
inline constexpr std::string_view kPosition = "openfl_Position";
inline constexpr std::string_view kTextureCoord = "openfl_TextureCoord";
inline constexpr std::string_view kAlpha = "openfl_Alpha";
inline constexpr std::string_view kColorMultiplier = "openfl_ColorMultiplier";
inline constexpr std::string_view kColorOffset = "openfl_ColorOffset";
// A colour packed into four bytes (red, green, blue, alpha), for the renderer's
// own texel × colour program.
inline constexpr std::string_view kTint = "openfl_Tint";
inline constexpr std::string_view kMatrix = "openfl_Matrix";
inline constexpr std::string_view kHasColorTransform = "openfl_HasColorTransform";
inline constexpr std::string_view kTextureSize = "openfl_TextureSize";

inline bool isBuiltinName(std::string_view name) { return name.starts_with(kPrefix); }

}  // namespace display::builtin
