/*
 * Ties the settings of a wave to the uniforms of its shader. Each setter stores the value in the
 * object first and then writes it to the matching uniform, so the object keeps the setting even
 * when the shader has no such parameter. The clock has no copy here: update() adds to the number
 * held in the uTime parameter itself.
 */
#include "source/stage/WiggleEffect.h"

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace beatwick {

namespace {

// Every write puts a new one-element vector in place of the old one.
void setSingle(display::ShaderParameter* parameter, double value) {
  if (parameter) parameter->value = rt::make<display::FloatVector>(std::initializer_list<double>{value});
}

// Stores a setting and hands it to its uniform.
double forward(double& field, display::ShaderParameter* parameter, double value) {
  field = value;
  setSingle(parameter, value);
  return value;
}

}  // namespace

WiggleEffect::WiggleEffect() : shader(rt::make<WiggleShader>()) { setSingle(shader->uTime(), 0); }

void WiggleEffect::registerClass() {
  WiggleEffectTypes::registerEnum();
  if (rt::ClassRegistry::instance().classOf<WiggleEffect>()) return;
  using C = WiggleEffect;
  rt::ClassBuilder<C>("beatwick.WiggleEffect")
      .constructor<>()
      .field<&C::shader>("shader")
      .property<&C::effectType, &C::set_effectType>("effectType")
      .property<&C::waveSpeed, &C::set_waveSpeed>("waveSpeed")
      .property<&C::waveFrequency, &C::set_waveFrequency>("waveFrequency")
      .property<&C::waveAmplitude, &C::set_waveAmplitude>("waveAmplitude")
      .method<&C::update>("update");
}

// FLAG, the fifth name, reaches the shader as 4.
WiggleEffectType WiggleEffect::set_effectType(WiggleEffectType value) {
  effectType = value;
  // The position comes from the name, so a number outside the list gives -1.
  setSingle(shader->effectType(), WiggleEffectTypes::indexOf(WiggleEffectTypes::nameOf(value)));
  return value;
}

double WiggleEffect::set_waveSpeed(double value) { return forward(waveSpeed, shader->uSpeed(), value); }

double WiggleEffect::set_waveFrequency(double value) { return forward(waveFrequency, shader->uFrequency(), value); }

double WiggleEffect::set_waveAmplitude(double value) {
  return forward(waveAmplitude, shader->uWaveAmplitude(), value);
}

void WiggleEffect::update(double elapsed) {
  display::ShaderParameter* time = shader->uTime();
  if (!time) return;
  // A missing or empty value first becomes a vector holding 0, because the next line reads and
  // writes element 0.
  if (!time->value || time->value->length() == 0) setSingle(time, 0);
  time->value->set(0, time->value->get(0) + elapsed);
}

}  // namespace beatwick
