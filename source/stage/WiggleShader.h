#pragma once
// The wave program: the engine's sprite program with a main part that samples
// the texture at a coordinate pushed sideways and/or up and down by sines of
// the coordinate and of time. Its uniforms (uTime, effectType, uSpeed,
// uFrequency, uWaveAmplitude) are parameters of the same names. It samples
// the texture plainly: a sprite's alpha and colour transform do not apply to
// what it draws.
#include "brindlekit/graphics/tile/BkGraphicsShader.h"

namespace beatwick {

class WiggleShader : public brindlekit::BkGraphicsShader {
 public:
  WiggleShader() = default;
  void construct() override;

  // The wave part appended to the engine's fragment declarations.
  static const char* waveSource();
  static const char* fragmentSource();

  display::ShaderParameter* uTime() const { return parameter("uTime"); }
  display::ShaderParameter* effectType() const { return parameter("effectType"); }
  display::ShaderParameter* uSpeed() const { return parameter("uSpeed"); }
  display::ShaderParameter* uFrequency() const { return parameter("uFrequency"); }
  display::ShaderParameter* uWaveAmplitude() const { return parameter("uWaveAmplitude"); }
};

}  // namespace beatwick
