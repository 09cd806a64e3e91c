/*
 * Turns script calls into engine tweens from compile-time descriptions: a Motion says which object
 * moves, which fields change and at which argument positions the end values, duration and callback
 * stand. One template, start, is instantiated for each pairing of motion and ease; it finds the
 * target, checks the fields and collects their end values before it creates the tween. The tween
 * then goes to the bridge, which can stop it, and its completion callback looks up the open bridge
 * again instead of holding on to the one that started it.
 */
#include "source/modchart/ModchartTweenFunctions.h"

#include <array>
#include <cmath>
#include <string>

#include "brindlekit/BkG.h"
#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/TweenTargets.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "source/modchart/ModchartActors.h"
#include "source/modchart/ModchartState.h"

namespace beatwick {

namespace {

using brindlekit::BkEase;
using Args = ModchartArgs;

enum class Target { GameCamera, HudCamera, Actor };

struct Property {
  // Null marks an unused slot: motions that move one field leave the second Property empty and
  // start skips it.
  const char* name = nullptr;
  size_t argument = 0;
  // Chosen per motion, not per field: tweenAngle reads its angle as an integer, while the camera,
  // HUD and combined motions read theirs as a number.
  bool integer = false;
};

// Where a motion finds its target and which parameters it reads.
struct Motion {
  Target target;
  std::array<Property, 2> properties;
  size_t time;
  size_t callback;
};

constexpr size_t NO_ID = 0;  // actor motions read their id first

// Argument positions count from 0, so (x, y, time, callback) stand at 0, 1, 2 and 3.
constexpr Motion cameraPos{Target::GameCamera, {{{"x", 0, true}, {"y", 1, true}}}, 2, 3};
constexpr Motion cameraAngle{Target::GameCamera, {{{"angle", 0, false}, {}}}, 1, 2};
constexpr Motion cameraZoom{Target::GameCamera, {{{"zoom", 0, false}, {}}}, 1, 2};
constexpr Motion hudPos{Target::HudCamera, {{{"x", 0, true}, {"y", 1, true}}}, 2, 3};
constexpr Motion hudAngle{Target::HudCamera, {{{"angle", 0, false}, {}}}, 1, 2};
constexpr Motion hudZoom{Target::HudCamera, {{{"zoom", 0, false}, {}}}, 1, 2};
// The actor id takes position 0 and pushes the rest up by one: (id, x, y, time, callback) is 0 to
// 4.
constexpr Motion pos{Target::Actor, {{{"x", 1, true}, {"y", 2, true}}}, 3, 4};
constexpr Motion posXAngle{Target::Actor, {{{"x", 1, true}, {"angle", 2, false}}}, 3, 4};
constexpr Motion posYAngle{Target::Actor, {{{"y", 1, true}, {"angle", 2, false}}}, 3, 4};
constexpr Motion angle{Target::Actor, {{{"angle", 1, true}, {}}}, 2, 3};
constexpr Motion fade{Target::Actor, {{{"alpha", 1, false}, {}}}, 2, 3};

rt::Dynamic targetOf(const Motion& motion, ModchartState& bridge, const Args& args) {
  switch (motion.target) {
    case Target::GameCamera:
      if (!brindlekit::BkG::camera) throw rt::Error("there is no game camera to tween");
      return rt::Dynamic(brindlekit::BkG::camera);
    case Target::HudCamera:
      if (!bridge.play().camHUD()) throw rt::Error("the play has no HUD camera to tween");
      return rt::Dynamic(rt::refOf(bridge.play().camHUD()));
    case Target::Actor: break;
  }
  return ModchartActors::find(bridge, args, NO_ID);
}

// The script function named by the callback parameter, called with the
// camera word or the actor id, and only on the bridge that started the tween.
brindlekit::TweenCallback completion(ModchartState& bridge, std::optional<std::string> callback,
                                     std::string argument) {
  if (!callback || callback->empty()) return nullptr;
  // Keeps the generation number and not a reference to the bridge, because the tween's end may
  // come after that bridge was closed or replaced.
  return [generation = bridge.generation(), name = std::move(*callback),
          argument = std::move(argument)](brindlekit::BkTween*) {
    ModchartState* open = ModchartState::current();
    // A bridge opened later has another generation, so its script is not called even if it defines
    // a function of the same name.
    if (!open || open->generation() != generation) return;
    const std::array<rt::Dynamic, 1> args{rt::Dynamic(argument)};
    open->callLua(name, args);
  };
}

std::string targetText(const Motion& motion, const Args& args) {
  return motion.target == Target::Actor ? ModchartActors::idText(args, NO_ID) : "the camera";
}

// The tween reads where it starts from at its first update, inside the
// game's frame: what it could not move is refused here, in the script's
// call, where the error is the script's.
void checkMovable(const Motion& motion, const rt::Dynamic& target, const Property& property, double end,
                  const Args& args) {
  if (!rt::Reflect::hasField(target, property.name)) {
    throw rt::Error("cannot tween " + targetText(motion, args) + ": it has no " + property.name);
  }
  const double current = brindlekit::TweenTargets::read(target, property.name).toFloat();
  if (!std::isfinite(current) || !brindlekit::TweenTargets::resolveFloat(target, property.name)) {
    throw rt::Error("cannot tween " + targetText(motion, args) + ": its " + property.name + " is not a number");
  }
  // Two finite values can still lie further apart than a double reaches: 1e308 minus -1e308 is
  // infinite, and so would be the distance to travel.
  if (!std::isfinite(end - current)) {
    throw rt::Error("cannot tween " + targetText(motion, args) + ": its " + property.name + " is too far from " +
                    rt::Dynamic::floatToString(end));
  }
}

template <const Motion* M, brindlekit::EaseCurve Ease>
rt::Dynamic start(ModchartState& bridge, const Args& args) {
  const rt::Dynamic target = targetOf(*M, bridge, args);
  auto values = rt::make<rt::AnonObject>();
  for (const Property& property : M->properties) {
    if (!property.name) continue;
    const rt::Dynamic end =
        property.integer ? rt::Dynamic(args.integer(property.argument)) : rt::Dynamic(args.number(property.argument));
    // Throws while no tween exists yet, so when the second field is refused the first has not
    // moved either.
    checkMovable(*M, target, property, end.toFloat(), args);
    values->set(property.name, end);
  }
  brindlekit::TweenOptions options;
  options.ease = Ease;
  options.onComplete = completion(bridge, args.text(M->callback),
                                  M->target == Target::Actor ? ModchartActors::idText(args, NO_ID) : "camera");
  // The duration is read before tween() is entered, so a refused argument starts nothing; keeping
  // the result is what lets die stop the motion.
  bridge.keepTween(brindlekit::BkTween::tween(target, rt::Dynamic(values), args.number(M->time), options));
  return rt::Dynamic();
}

// The ten motions with one ease each.
#define MODCHART_TWEENS(SUFFIX, EASE)                                      \
  {"tweenCameraPos" SUFFIX, &start<&cameraPos, &BkEase::EASE>},           \
      {"tweenCameraAngle" SUFFIX, &start<&cameraAngle, &BkEase::EASE>},   \
      {"tweenCameraZoom" SUFFIX, &start<&cameraZoom, &BkEase::EASE>},     \
      {"tweenHudPos" SUFFIX, &start<&hudPos, &BkEase::EASE>},             \
      {"tweenHudAngle" SUFFIX, &start<&hudAngle, &BkEase::EASE>},         \
      {"tweenHudZoom" SUFFIX, &start<&hudZoom, &BkEase::EASE>},           \
      {"tweenPos" SUFFIX, &start<&pos, &BkEase::EASE>},                   \
      {"tweenPosXAngle" SUFFIX, &start<&posXAngle, &BkEase::EASE>},       \
      {"tweenPosYAngle" SUFFIX, &start<&posYAngle, &BkEase::EASE>},       \
  {                                                                        \
    "tweenAngle" SUFFIX, &start<&angle, &BkEase::EASE>                     \
  }

// Three sets of ten plus two fades make 32. A row added without raising the size does not compile,
// and a size too large leaves empty entries at the end.
constexpr std::array<ModchartFunction, 32> list{{
    MODCHART_TWEENS("", linear),
    MODCHART_TWEENS("Out", cubeOut),
    MODCHART_TWEENS("In", cubeIn),
    {"tweenFadeIn", &start<&fade, &BkEase::circIn>},
    {"tweenFadeOut", &start<&fade, &BkEase::circOut>},
}};

#undef MODCHART_TWEENS

}  // namespace

ModchartFunctionList ModchartTweenFunctions::functions() { return list; }

}  // namespace beatwick
