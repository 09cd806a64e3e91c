// The afterimage trail by name: scripts tune its flags and delay, read its
// recordings and call its operations.
#include "brindlekit/addons/effects/BkTrail.h"
#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// The result of operations that return nothing. The methods below use the comma operator: the
// operation runs first, then the script gets null.
rt::Dynamic none() { return rt::Dynamic(); }

// The graphic needs converting to and from a script value, so it goes through this pair instead of
// a plain field.
rt::Dynamic graphicOf(rt::Object& o) { return graphicSourceValue(static_cast<BkTrail&>(o)._graphic); }
// Sets the field alone: copies already made keep their picture, whereas changeGraphic() reloads
// them. The value is wrapped in a list because graphicSource() reads from arguments by index.
void setGraphicOf(rt::Object& o, const rt::Dynamic& v) {
  const std::vector<rt::Dynamic> args{v};
  static_cast<BkTrail&>(o)._graphic = graphicSource(args, 0);
}

// The recorded animations by name; a copy with no animation reads null.
rt::Dynamic animationsOf(rt::Object& o) {
  std::vector<rt::Dynamic> names;
  for (const auto& name : static_cast<BkTrail&>(o)._recentAnimations) {
    names.push_back(name ? rt::Dynamic(*name) : rt::Dynamic());
  }
  return rt::toDynamic(names);
}
// Replaces the whole list, a null name standing for no animation. applyTo() takes its index limit
// from _recentFrames, so this list has to be at least as long as that one.
void setAnimationsOf(rt::Object& o, const rt::Dynamic& v) {
  auto& list = static_cast<BkTrail&>(o)._recentAnimations;
  list.clear();
  for (const rt::Dynamic& name : rt::fromDynamic<std::vector<rt::Dynamic>>(v)) {
    list.push_back(name.isNull() ? std::nullopt : std::optional(rt::fromDynamic<std::string>(name)));
  }
}

// cacheValue on an array given by name: the value goes to the front and the
// array is cut to the trail's length.
rt::Dynamic cacheValueByName(BkTrail& trail, rt::Args a) {
  // A missing or non-array first argument leaves everything unchanged.
  if (!given(a, 0) || !a[0].isArray()) return none();
  auto& items = a[0].asArray()->items;
  // The script's own array is changed in place; an absent value goes in as null.
  items.insert(items.begin(), given(a, 1) ? a[1] : rt::Dynamic());
  // A negative length becomes 0 before the cast, which would otherwise turn it into a huge size.
  // With a length of 3, putting 6 in front of 5, 4, 3 leaves 6, 5, 4.
  const size_t length = trail._trailLength > 0 ? static_cast<size_t>(trail._trailLength) : 0;
  if (items.size() > length) items.resize(length);
  return none();
}

}  // namespace

void BkTrail::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkTrail>()) return;
  using T = BkTrail;
  rt::ClassBuilder<T, BkSpriteGroup>("brindlekit.addons.effects.BkTrail")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        rt::Ref<BkSprite> target = object<BkSprite>(a, 0);
        // Refused here because construct() reads the target's origin without a null check.
        if (!target) throw rt::Error("A trail needs a target sprite");
        // These defaults repeat those of the constructor's declaration, so the two have to be
        // changed together.
        return rt::make<T>(std::move(target), graphicSource(a, 1), value<int32_t>(a, 2, 10),
                           value<int32_t>(a, 3, 3), number(a, 4, 0.4), number(a, 5, 0.05));
      })
      .field<&T::target>("target")
      .field<&T::delay>("delay")
      .field<&T::xEnabled>("xEnabled")
      .field<&T::yEnabled>("yEnabled")
      .field<&T::rotationsEnabled>("rotationsEnabled")
      .field<&T::scalesEnabled>("scalesEnabled")
      .field<&T::framesEnabled>("framesEnabled")
      .field<&T::_counter>("_counter")
      .field<&T::_trailLength>("_trailLength")
      .accessor("_graphic", &graphicOf, &setGraphicOf)
      .field<&T::_transp>("_transp")
      .field<&T::_difference>("_difference")
      .field<&T::_recentPositions>("_recentPositions")
      .field<&T::_recentAngles>("_recentAngles")
      .field<&T::_recentScales>("_recentScales")
      .field<&T::_recentFrames>("_recentFrames")
      .field<&T::_recentFlipX>("_recentFlipX")
      .field<&T::_recentFlipY>("_recentFlipY")
      .accessor("_recentAnimations", &animationsOf, &setAnimationsOf)
      .field<&T::_spriteOrigin>("_spriteOrigin")
      .method("increaseLength", [](T& t, rt::Args a) { return t.increaseLength(value<int32_t>(a, 0, 0)), none(); })
      .method("resetTrail", [](T& t, rt::Args) { return t.resetTrail(), none(); })
      .method("changeGraphic", [](T& t, rt::Args a) { return t.changeGraphic(graphicSource(a, 0)), none(); })
      .method("changeValuesEnabled",
              [](T& t, rt::Args a) {
                // Only the first flag has no default stated here, matching the C++ signature,
                // where the angle is required and the rest default to true.
                t.changeValuesEnabled(flag(a, 0), flag(a, 1, true), flag(a, 2, true), flag(a, 3, true));
                return none();
              })
      .method("cacheValue", &cacheValueByName)
      .method("update", [](T& t, rt::Args a) { return t.update(number(a, 0)), none(); })
      .method("destroy", [](T& t, rt::Args) { return t.destroy(), none(); });
}

}  // namespace brindlekit
