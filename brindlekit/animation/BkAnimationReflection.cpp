#include "brindlekit/animation/BkAnimationReflection.h"

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

rt::Dynamic nameOf(const std::optional<std::string>& name) { return name ? rt::Dynamic(*name) : rt::Dynamic(); }
rt::Dynamic nameOf(const std::string* name) { return name ? rt::Dynamic(*name) : rt::Dynamic(); }

int32_t integer(rt::Args args, size_t i, int32_t fallback = 0) {
  return given(args, i) ? rt::fromDynamic<int32_t>(args[i]) : fallback;
}

std::optional<std::string> text(rt::Args args, size_t i) {
  return given(args, i) ? std::optional<std::string>(rt::fromDynamic<std::string>(args[i])) : std::nullopt;
}

void registerBase() {
  using A = BkBaseAnimation;
  rt::ClassBuilder<A>("brindlekit.animation.BkBaseAnimation")
      .property<&A::curIndex, &A::set_curIndex>("curIndex")
      .method("get_name", [](A& a, rt::Args) { return nameOf(a.name); })
      .method("set_curIndex", [](A& a, rt::Args args) { return rt::Dynamic(a.set_curIndex(integer(args, 0))); })
      .method("destroy", [](A& a, rt::Args) { a.destroy(); return rt::Dynamic(); })
      .method("update", [](A& a, rt::Args args) { a.update(number(args, 0)); return rt::Dynamic(); });
}

void registerAnimation() {
  using A = BkAnimation;
  rt::ClassBuilder<A, BkBaseAnimation>("brindlekit.animation.BkAnimation")
      .accessor<&A::get_frameRate, &A::set_frameRate>("frameRate")
      .accessor<&A::get_curFrame, &A::set_curFrame>("curFrame")
      .accessor<&A::get_numFrames>("numFrames")
      .field<&A::delay>("delay")
      .field<&A::finished>("finished")
      .field<&A::paused>("paused")
      .field<&A::looped>("looped")
      .field<&A::reversed>("reversed")
      .field<&A::flipX>("flipX")
      .field<&A::flipY>("flipY")
      .field<&A::_frameTimer>("_frameTimer")
      .method("play",
              [](A& a, rt::Args args) {
                a.play(flag(args, 0), flag(args, 1), integer(args, 2));
                return rt::Dynamic();
              })
      .method("restart", [](A& a, rt::Args) { a.restart(); return rt::Dynamic(); })
      .method("stop", [](A& a, rt::Args) { a.stop(); return rt::Dynamic(); })
      .method("reset", [](A& a, rt::Args) { a.reset(); return rt::Dynamic(); })
      .method("finish", [](A& a, rt::Args) { a.finish(); return rt::Dynamic(); })
      .method("pause", [](A& a, rt::Args) { a.pause(); return rt::Dynamic(); })
      .method("resume", [](A& a, rt::Args) { a.resume(); return rt::Dynamic(); })
      .method("reverse", [](A& a, rt::Args) { a.reverse(); return rt::Dynamic(); });
}

void registerController() {
  using C = BkAnimationController;
  rt::ClassBuilder<C>("brindlekit.animation.BkAnimationController")
      .accessor<&C::get_frameIndex, &C::set_frameIndex>("frameIndex")
      .accessor<&C::get_paused, &C::set_paused>("paused")
      .accessor<&C::get_finished, &C::set_finished>("finished")
      .accessor<&C::get_frames>("frames")
      .method("get_curAnim", [](C& c, rt::Args) { return rt::Dynamic(c.get_curAnim()); })
      .method("get_name", [](C& c, rt::Args) { return nameOf(c.get_name()); })
      .method("get_frameName", [](C& c, rt::Args) { return nameOf(c.get_frameName()); })
      .method("set_frameName",
              [](C& c, rt::Args args) {
                auto name = text(args, 0);
                if (name) c.set_frameName(*name);
                return name ? rt::Dynamic(*name) : rt::Dynamic();
              })
      .method("play",
              [](C& c, rt::Args args) {
                auto name = text(args, 0);
                c.play(name ? std::optional<std::string_view>(*name) : std::nullopt, flag(args, 1), flag(args, 2),
                       integer(args, 3));
                return rt::Dynamic();
              })
      .method("getByName", [](C& c, rt::Args args) { return rt::Dynamic(c.getByName(text(args, 0).value_or(""))); })
      .method("remove",
              [](C& c, rt::Args args) {
                if (auto name = text(args, 0)) c.remove(*name);
                return rt::Dynamic();
              })
      .method("pause", [](C& c, rt::Args) { c.pause(); return rt::Dynamic(); })
      .method("resume", [](C& c, rt::Args) { c.resume(); return rt::Dynamic(); })
      .method("stop", [](C& c, rt::Args) { c.stop(); return rt::Dynamic(); })
      .method("reset", [](C& c, rt::Args) { c.reset(); return rt::Dynamic(); })
      .method("finish", [](C& c, rt::Args) { c.finish(); return rt::Dynamic(); })
      .method("reverse", [](C& c, rt::Args) { c.reverse(); return rt::Dynamic(); })
      .method("randomFrame", [](C& c, rt::Args) { c.randomFrame(); return rt::Dynamic(); })
      .method("update", [](C& c, rt::Args args) { c.update(number(args, 0)); return rt::Dynamic(); })
      .method("destroy", [](C& c, rt::Args) { c.destroy(); return rt::Dynamic(); });
}

}  // namespace

void BkAnimationReflection::registerClasses() {
  if (rt::ClassRegistry::instance().classOf<BkAnimationController>()) return;
  registerBase();
  registerAnimation();
  registerController();
}

}  // namespace brindlekit
