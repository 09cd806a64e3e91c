#pragma once
// The modchart functions that move, fade, turn, flip, resize and animate an
// actor: any object the bridge's actor lookup finds for an id (a character, a
// script sprite, a receptor by index, or a field of the play). Fields are
// reached by name, so setters run and any object with the field works. An id
// that names nothing, or an actor without the field or operation, is a Lua
// error naming the id.
#include "source/modchart/ModchartFunction.h"

namespace beatwick {

class ModchartActorFunctions {
 public:
  // In registration order: setActorX, setActorAccelerationX, setActorDragX,
  // setActorVelocityX, playActorAnimation, setActorAlpha, setActorY,
  // setActorAccelerationY, setActorDragY, setActorVelocityY, setActorAngle,
  // setActorScale, setActorScaleXY, setActorFlipX, setActorFlipY,
  // getActorWidth, getActorHeight, getActorAlpha, getActorAngle, getActorX,
  // getActorY.
  static ModchartFunctionList functions();
};

}  // namespace beatwick
