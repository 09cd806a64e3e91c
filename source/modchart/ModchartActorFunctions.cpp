/*
 * Implements the actor functions as small adapters that find the actor, read the remaining
 * parameters and reach a member by name through ModchartActors. Most are instances of a few
 * templates whose parameters are the member names, so a further plain field needs only a name
 * constant and a table row. Setters take the new value first and the id after it, while getters
 * and playActorAnimation take the id first; the index passed to find must be repeated in the later
 * calls so that errors name the right id.
 */
#include "source/modchart/ModchartActorFunctions.h"

#include <array>

#include "runtime/Error.h"
#include "source/modchart/ModchartActors.h"
#include "source/modchart/ModchartState.h"

namespace beatwick {

namespace {

using Args = ModchartArgs;

rt::Dynamic none() { return rt::Dynamic(); }

// Sets one field of the actor named by the second parameter.
template <const char* Field>
rt::Dynamic setInteger(ModchartState& bridge, const Args& args) {
  // C++ leaves the order of these arguments open, so when both the id and the value are bad,
  // either error may be the one reported.
  ModchartActors::set(ModchartActors::find(bridge, args, 1), args, 1, Field, rt::Dynamic(args.integer(0)));
  return none();
}

template <const char* Field>
rt::Dynamic setNumber(ModchartState& bridge, const Args& args) {
  ModchartActors::set(ModchartActors::find(bridge, args, 1), args, 1, Field, rt::Dynamic(args.number(0)));
  return none();
}

template <const char* Field>
rt::Dynamic setFlag(ModchartState& bridge, const Args& args) {
  ModchartActors::set(ModchartActors::find(bridge, args, 1), args, 1, Field, rt::Dynamic(args.flag(0)));
  return none();
}

// Sets x or y of one of the actor's points (acceleration, drag, velocity).
template <const char* Point, const char* Axis>
rt::Dynamic setPointAxis(ModchartState& bridge, const Args& args) {
  // Two steps: the point is read from the actor, then the axis is set on the object that came
  // back. A missing axis is still reported under the actor's id, as the same id position is passed
  // on.
  const rt::Dynamic point = ModchartActors::field(ModchartActors::find(bridge, args, 1), args, 1, Point);
  ModchartActors::set(point, args, 1, Axis, rt::Dynamic(args.integer(0)));
  return none();
}

template <const char* Field>
rt::Dynamic get(ModchartState& bridge, const Args& args) {
  // The value goes back in whatever kind the field holds, without conversion.
  return ModchartActors::field(ModchartActors::find(bridge, args, 0), args, 0, Field);
}

rt::Dynamic playActorAnimation(ModchartState& bridge, const Args& args) {
  const rt::Dynamic actor = ModchartActors::find(bridge, args, 0);
  // A missing animation name is passed on as null, and the two flags read as false when left out.
  const std::array<rt::Dynamic, 3> call{args.text(1) ? rt::Dynamic(*args.text(1)) : rt::Dynamic(),
                                        rt::Dynamic(args.flag(2)), rt::Dynamic(args.flag(3))};
  ModchartActors::call(actor, args, 0, "playAnim", call);
  return none();
}

// Reads a field that holds something other than a number as 0, which makes the computed size 0
// too.
double numberOf(const rt::Dynamic& value) { return value.isNumber() ? value.toFloat() : 0; }

rt::Dynamic setActorScale(ModchartState& bridge, const Args& args) {
  const rt::Dynamic actor = ModchartActors::find(bridge, args, 1);
  const double width = numberOf(ModchartActors::field(actor, args, 1, "width"));
  // Works from the width the actor has at the time of the call, not from an original size. A width
  // of 50 scaled by 1.25 gives 62.5, passed as 62; the height is passed as 0.
  const std::array<rt::Dynamic, 2> size{rt::Dynamic(ModchartArgs::truncate(width * args.number(0))), rt::Dynamic(0)};
  ModchartActors::call(actor, args, 1, "setGraphicSize", size);
  return none();
}

rt::Dynamic setActorScaleXY(ModchartState& bridge, const Args& args) {
  // Two factors come before the id here, which puts it at index 2.
  const rt::Dynamic actor = ModchartActors::find(bridge, args, 2);
  const double width = numberOf(ModchartActors::field(actor, args, 2, "width"));
  const double height = numberOf(ModchartActors::field(actor, args, 2, "height"));
  // Each side has its own factor: 100 by 40 with factors 1.5 and 0.5 becomes 150 by 20.
  const std::array<rt::Dynamic, 2> size{rt::Dynamic(ModchartArgs::truncate(width * args.number(0))),
                                        rt::Dynamic(ModchartArgs::truncate(height * args.number(1)))};
  ModchartActors::call(actor, args, 2, "setGraphicSize", size);
  return none();
}

// Named arrays are needed because a string literal cannot be a template argument of pointer type.
constexpr char X[] = "x";
constexpr char Y[] = "y";
constexpr char ANGLE[] = "angle";
constexpr char ALPHA[] = "alpha";
constexpr char FLIP_X[] = "flipX";
constexpr char FLIP_Y[] = "flipY";
constexpr char WIDTH[] = "width";
constexpr char HEIGHT[] = "height";
constexpr char ACCELERATION[] = "acceleration";
constexpr char DRAG[] = "drag";
constexpr char VELOCITY[] = "velocity";

// The count has to match the rows: one too small does not compile, but one too large does and
// leaves blank entries at the end.
constexpr std::array<ModchartFunction, 21> list{{
    {"setActorX", &setInteger<X>},
    {"setActorAccelerationX", &setPointAxis<ACCELERATION, X>},
    {"setActorDragX", &setPointAxis<DRAG, X>},
    {"setActorVelocityX", &setPointAxis<VELOCITY, X>},
    {"playActorAnimation", &playActorAnimation},
    {"setActorAlpha", &setNumber<ALPHA>},
    {"setActorY", &setInteger<Y>},
    {"setActorAccelerationY", &setPointAxis<ACCELERATION, Y>},
    {"setActorDragY", &setPointAxis<DRAG, Y>},
    {"setActorVelocityY", &setPointAxis<VELOCITY, Y>},
    {"setActorAngle", &setInteger<ANGLE>},
    {"setActorScale", &setActorScale},
    {"setActorScaleXY", &setActorScaleXY},
    {"setActorFlipX", &setFlag<FLIP_X>},
    {"setActorFlipY", &setFlag<FLIP_Y>},
    {"getActorWidth", &get<WIDTH>},
    {"getActorHeight", &get<HEIGHT>},
    {"getActorAlpha", &get<ALPHA>},
    {"getActorAngle", &get<ANGLE>},
    {"getActorX", &get<X>},
    {"getActorY", &get<Y>},
}};

}  // namespace

ModchartFunctionList ModchartActorFunctions::functions() { return list; }

}  // namespace beatwick
