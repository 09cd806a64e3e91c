#pragma once

#include <string>

#include "display/Vector.h"
#include "display/shader/ShaderParameterType.h"
#include "runtime/Object.h"

namespace display {

// A vertex attribute or uniform of a shader, found by name in its sources.
// `value` holds the numbers: for a uniform, one value of the type (booleans as
// 0 or 1); for an attribute, one value per vertex, one after the other.
class ShaderParameter : public rt::Object {
 public:
  ShaderParameter(std::string name, ShaderParameterType type, bool isAttribute, int index)
      : name_(std::move(name)), type_(type), isAttribute_(isAttribute), index_(index) {}

  const std::string& name() const { return name_; }
  ShaderParameterType type() const { return type_; }
  bool isAttribute() const { return isAttribute_; }
  // Order of declaration among the shader's parameters.
  int index() const { return index_; }

  rt::Ref<FloatVector> value;

  // Element 0 of the value as a boolean (false when unset).
  bool boolValue() const { return value && value->length() > 0 && value->get(0) != 0; }
  // Sets element 0, creating the value list when there is none.
  void setBool(bool v);

 private:
  std::string name_;
  ShaderParameterType type_;
  bool isAttribute_;
  int index_;
};

}  // namespace display
