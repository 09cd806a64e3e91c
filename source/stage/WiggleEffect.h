#pragma once
// The wave effect a sprite or camera wears: it owns a WiggleShader, keeps the
// wave's shape and settings as properties that hand each new value to the
// shader, and advances the shader's clock. The shader gets the shape and the
// three settings only when they are first assigned; its clock starts at 0.
#include "runtime/Object.h"
#include "source/stage/WiggleEffectType.h"
#include "source/stage/WiggleShader.h"

namespace beatwick {

class WiggleEffect : public rt::Object {
 public:
  WiggleEffect();
  // Reachable by name as "beatwick.WiggleEffect": a property write runs the
  // setter (and reaches the shader), a field write only stores the value.
  static void registerClass();

  rt::Ref<WiggleShader> shader;
  WiggleEffectType effectType = WiggleEffectType::DREAMY;
  double waveSpeed = 0;
  double waveFrequency = 0;
  double waveAmplitude = 0;

  WiggleEffectType set_effectType(WiggleEffectType value);
  double set_waveSpeed(double value);
  double set_waveFrequency(double value);
  double set_waveAmplitude(double value);

  // Moves the shader's clock on by `elapsed` seconds.
  void update(double elapsed);
};

}  // namespace beatwick
