/*
 * Lets a script move, turn and zoom the two cameras, set the health and the receptor line's
 * height, and remove its own sprites. The HUD camera is reached through the bridge's play and the
 * game camera through the global BkG::camera. Both are looked up afresh on each call, and a
 * missing one becomes an error for the script, not a null dereference.
 */
#include "source/modchart/ModchartCameraFunctions.h"

#include <array>
#include <cmath>

#include "brindlekit/BkG.h"
#include "runtime/Error.h"
#include "source/modchart/ModchartState.h"

namespace beatwick {

namespace {

using brindlekit::BkCamera;
using Args = ModchartArgs;

BkCamera& hud(ModchartState& bridge) {
  BkCamera* camera = bridge.play().camHUD();
  if (!camera) throw rt::Error("the play has no HUD camera");
  return *camera;
}

// The camera is global, which is why the functions built on this one ignore their bridge
// parameter.
BkCamera& game() {
  if (!brindlekit::BkG::camera) throw rt::Error("there is no game camera");
  return *brindlekit::BkG::camera;
}

rt::Dynamic none() { return rt::Dynamic(); }

rt::Dynamic destroySprite(ModchartState& bridge, const Args& args) {
  std::optional<std::string> name = args.text(0);
  auto found = name ? ModchartState::luaSprites.find(*name) : ModchartState::luaSprites.end();
  // A missing name, an unknown id and an entry holding no sprite all answer false, so destroying
  // the same id twice gives true and then false.
  if (found == ModchartState::luaSprites.end() || !found->second) return rt::Dynamic(false);
  // This has to come before the erase, which destroys the map entry that found->second refers to.
  bridge.play().removeObject(found->second);
  // Gone from the stage, gone by name: a later call with the id finds nothing.
  ModchartState::luaSprites.erase(found);
  return rt::Dynamic(true);
}

rt::Dynamic setHudAngle(ModchartState& bridge, const Args& args) {
  hud(bridge).set_angle(args.number(0));
  return none();
}

rt::Dynamic setHealth(ModchartState& bridge, const Args& args) {
  // NaN would never compare as "0 or below", so the song could not be lost.
  if (std::isfinite(args.number(0))) bridge.play().setHealth(args.number(0));
  return none();
}

rt::Dynamic setHudPosition(ModchartState& bridge, const Args& args) {
  BkCamera& camera = hud(bridge);
  // Camera positions are whole numbers: 10.9 is set as 10, and an omitted coordinate moves that
  // axis to 0.
  camera.set_x(args.integer(0));
  camera.set_y(args.integer(1));
  return none();
}

rt::Dynamic getHudX(ModchartState& bridge, const Args&) { return rt::Dynamic(hud(bridge).x); }
rt::Dynamic getHudY(ModchartState& bridge, const Args&) { return rt::Dynamic(hud(bridge).y); }

rt::Dynamic setCamPosition(ModchartState&, const Args& args) {
  BkCamera& camera = game();
  camera.set_x(args.integer(0));
  camera.set_y(args.integer(1));
  return none();
}

rt::Dynamic getCameraX(ModchartState&, const Args&) { return rt::Dynamic(game().x); }
rt::Dynamic getCameraY(ModchartState&, const Args&) { return rt::Dynamic(game().y); }

rt::Dynamic setCamZoom(ModchartState&, const Args& args) {
  // number keeps fractions, so a zoom of 1.05 arrives unchanged; left out, it would be 0.
  game().set_zoom(args.number(0));
  return none();
}

rt::Dynamic setHudZoom(ModchartState& bridge, const Args& args) {
  hud(bridge).set_zoom(args.number(0));
  return none();
}

rt::Dynamic setStrumlineY(ModchartState& bridge, const Args& args) {
  brindlekit::BkSprite* strumLine = bridge.play().strumLine();
  if (!strumLine) throw rt::Error("the play has no receptor line");
  // Unlike the camera positions, this height keeps its fraction.
  strumLine->set_y(args.number(0));
  return none();
}

// Each row pairs the name with its handler, and the count must be raised along with any new row.
constexpr std::array<ModchartFunction, 12> list{{
    {"destroySprite", &destroySprite},
    {"setHudAngle", &setHudAngle},
    {"setHealth", &setHealth},
    {"setHudPosition", &setHudPosition},
    {"getHudX", &getHudX},
    {"getHudY", &getHudY},
    {"setCamPosition", &setCamPosition},
    {"getCameraX", &getCameraX},
    {"getCameraY", &getCameraY},
    {"setCamZoom", &setCamZoom},
    {"setHudZoom", &setHudZoom},
    {"setStrumlineY", &setStrumlineY},
}};

}  // namespace

ModchartFunctionList ModchartCameraFunctions::functions() { return list; }

}  // namespace beatwick
