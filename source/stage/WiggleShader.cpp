/*
 * Assembles the GLSL of the wave program and hands it to the engine's shader class. The fragment
 * text is the engine's declarations followed by the wave part, which uses bitmap and
 * openfl_TextureCoordv without declaring them. construct() fills in the sources before the base
 * class runs its own construct(), and a source that is already set is kept.
 */
#include "source/stage/WiggleShader.h"

#include <string>

namespace beatwick {

// An effectType outside 0 to 4, such as -1, matches no branch and leaves the coordinate unmoved.
const char* WiggleShader::waveSource() {
  return R"(
uniform float uTime;

const int EFFECT_TYPE_DREAMY = 0;
const int EFFECT_TYPE_WAVY = 1;
const int EFFECT_TYPE_HEAT_WAVE_HORIZONTAL = 2;
const int EFFECT_TYPE_HEAT_WAVE_VERTICAL = 3;
const int EFFECT_TYPE_FLAG = 4;

uniform int effectType;
uniform float uSpeed;
uniform float uFrequency;
uniform float uWaveAmplitude;

vec2 sineWave(vec2 pt) {
  float x = 0.0;
  float y = 0.0;
  float s = uTime * uSpeed;
  if (effectType == EFFECT_TYPE_DREAMY) {
    x = sin(pt.y * uFrequency + s) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_WAVY) {
    y = sin(pt.x * uFrequency + s) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_HEAT_WAVE_HORIZONTAL) {
    x = sin(pt.x * uFrequency + s) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_HEAT_WAVE_VERTICAL) {
    y = sin(pt.y * uFrequency + s) * uWaveAmplitude;
  } else if (effectType == EFFECT_TYPE_FLAG) {
    // Both sines take the coordinate before either push.
    x = sin(pt.x * uFrequency + 5.0 * pt.y + s) * uWaveAmplitude;
    y = sin(pt.y * uFrequency + 10.0 * pt.x + s) * uWaveAmplitude;
  }
  return vec2(pt.x + x, pt.y + y);
}

void main(void) {
  gl_FragColor = texture2D(bitmap, sineWave(openfl_TextureCoordv));
}
)";
}

const char* WiggleShader::fragmentSource() {
  // Static, so the returned pointer stays valid after the call.
  static const std::string source = std::string(BkGraphicsShader::fragmentHeader()) + waveSource();
  return source.c_str();
}

void WiggleShader::construct() {
  if (glFragmentSource.empty()) glFragmentSource = fragmentSource();
  if (glVertexSource.empty()) glVertexSource = BkGraphicsShader::vertexSource();
  BkGraphicsShader::construct();
}

}  // namespace beatwick
