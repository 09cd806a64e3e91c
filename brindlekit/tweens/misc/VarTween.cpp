/*
 * Moves named members of an object in two stages. Setup walks each path to the owner of its member
 * and notes the end value; the first update past the delay reads the current values and turns end
 * values into ranges. A NaN start value marks entries still waiting for the second stage. From
 * then on a step writes start plus range times progress.
 */
#include "brindlekit/tweens/misc/VarTween.h"

#include <cmath>
#include <limits>

#include "runtime/Error.h"

namespace brindlekit {
namespace {

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

VarTween* VarTween::tween(const rt::Dynamic& object, const rt::Dynamic& properties,
                          double seconds) {
  _object = object;
  _properties = properties;
  _propertyInfos.clear();
  duration = seconds;
  start();
  initializeVars();
  return this;
}

void VarTween::initializeVars() {
  const auto paths = TweenTargets::fieldNames(_properties);
  if (!paths) {
    throw rt::Error("Unsupported properties container - use an object containing key/value pairs.");
  }
  for (const std::string& path : *paths) {
    rt::Dynamic target = _object;
    size_t begin = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', begin)) {
      const std::string component = path.substr(begin, dot - begin);
      target = TweenTargets::read(target, component);
      if (!TweenTargets::isObject(target)) {
        throw rt::Error("The object does not have the property " + quoted(component) + " in " +
                        quoted(path));
      }
      begin = dot + 1;
    }
    // The container is keyed by the whole path, dots included, so this is one lookup and not a
    // walk.
    const double endValue = TweenTargets::read(_properties, path).toFloat();
    _propertyInfos.push_back({target, path.substr(begin),
                              std::numeric_limits<double>::quiet_NaN(), endValue, {}});
  }
}

void VarTween::setStartValues() {
  for (PropertyInfo& info : _propertyInfos) {
    const rt::Dynamic current = TweenTargets::read(info.object, info.field);
    // Checked before the conversion so that a missing member is reported as missing rather than as
    // not numeric.
    if (current.isNull()) {
      throw rt::Error("The object does not have the property " + quoted(info.field));
    }
    const double value = current.toFloat();
    if (std::isnan(value)) throw rt::Error("The property " + quoted(info.field) + " is not numeric.");
    std::optional<rt::PropertyAccessor> accessor = TweenTargets::resolveFloat(info.object, info.field);
    if (!accessor) throw rt::Error("The property " + quoted(info.field) + " is not numeric.");
    info.accessor = std::move(*accessor);
    info.startValue = value;
    // Until here range held the end value: moving from 100 to 250 leaves 150, and half progress
    // then writes 175.
    info.range -= value;
  }
}

void VarTween::update(double elapsed) {
  const double delay = executions < 1 ? startDelay : loopDelay;
  if (delay > _secondsSinceStart) {
    BkTween::update(elapsed);
    return;
  }
  // Reading the start values this late picks up changes made to the object during the delay; later
  // loops find them set and reuse them.
  if (!_propertyInfos.empty() && std::isnan(_propertyInfos.front().startValue)) setStartValues();
  BkTween::update(elapsed);
  for (PropertyInfo& info : _propertyInfos) {
    if (info.accessor.valid()) info.accessor.set(info.startValue + info.range * scale);
  }
}

bool VarTween::isTweenOf(const rt::Object* object, std::string_view field) const {
  for (const PropertyInfo& info : _propertyInfos) {
    // The innermost owner is compared: a tween of "scale.x" matches the scale object with field x,
    // not the object given to tween.
    if (TweenTargets::identity(info.object) != object) continue;
    if (field.empty() || field == info.field) return true;
  }
  return false;
}

void VarTween::destroy() {
  BkTween::destroy();
  _object = nullptr;
  _properties = nullptr;
  _propertyInfos.clear();
}

}  // namespace brindlekit
