#pragma once
// Tweens numeric members of any object, addressed by name; a name may be a
// dotted path through nested objects ("scale.x"). Paths are walked once when
// the tween is set up; the members are resolved into accessors once when the
// start values are taken, and every later step writes through those.
#include <string>
#include <vector>

#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/TweenTargets.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

struct PropertyInfo {
  rt::Dynamic object;  // owner of the member; for a path, the object it leads to
  std::string field;   // last component of the path
  double startValue;   // NaN until the start values are taken
  double range;        // end value until then, end − start afterwards
  rt::PropertyAccessor accessor;  // resolved once, with the start value
};

class VarTween : public BkTween {
 public:
  explicit VarTween(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : BkTween(options, manager) {}

  VarTween* tween(const rt::Dynamic& object, const rt::Dynamic& properties, double duration);
  void initializeVars();
  void setStartValues();

  void destroy() override;
  void update(double elapsed) override;
  bool isTweenOf(const rt::Object* object, std::string_view field = {}) const override;

  rt::Dynamic _object;
  rt::Dynamic _properties;
  std::vector<PropertyInfo> _propertyInfos;
};

}  // namespace brindlekit
