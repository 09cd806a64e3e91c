// Animations addressed by name, as tweens and scripts do: property writes run the
// setters, plain fields store directly, operations run by name.
#include <gtest/gtest.h>

#include "FakeAnimationTarget.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/animation/BkAnimationReflection.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

using brindlekit::BkAnimation;
using brindlekit::BkAnimationController;

TEST(AnimationReflection, PropertiesRunSettersAndOperationsRunByName) {
  brindlekit::BkAnimationReflection::registerClasses();
  // Each test registers the classes itself, so a second call in the same process must do no harm.
  brindlekit::BkAnimationReflection::registerClasses();
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 8));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("walk", std::vector<int32_t>{2, 3, 4, 5});
  // The dynamic value holds the same controller object, so what is done by name can be checked
  // through the typed reference and the other way round.
  rt::Dynamic target(controller);

  rt::Reflect::callMethod(target, "play", {{rt::Dynamic(std::string("walk")), rt::Dynamic(true)}});
  EXPECT_EQ(*controller->get_name(), "walk");
  EXPECT_EQ(rt::Reflect::callMethod(target, "get_name", {}).toString(), "walk");

  rt::Dynamic walk = rt::Reflect::callMethod(target, "get_curAnim", {});
  // Position 2 of {2, 3, 4, 5} is sprite frame 4. Storing the field directly would change the
  // position without showing anything.
  rt::Reflect::setProperty(walk, "curFrame", 2);
  EXPECT_EQ(sprite.shownIndex, 4);  // the setter showed frames[2]
  EXPECT_EQ(rt::Reflect::getProperty(walk, "numFrames").toFloat(), 4);
  // The rate setter also derives the delay, 1 / 10 = 0.1 s, which a plain store would leave at its
  // old value.
  rt::Reflect::setProperty(walk, "frameRate", 10.0);
  EXPECT_DOUBLE_EQ(controller->get_curAnim()->delay, 0.1);
  rt::Reflect::setField(walk, "looped", false);
  EXPECT_FALSE(controller->get_curAnim()->looped);

  // The sprite has eight frames, so 9 wraps to 1 just as it does in a direct call. Setting an
  // index this way keeps the current animation, which the pause check that follows depends on.
  rt::Reflect::setProperty(target, "frameIndex", 9);
  EXPECT_EQ(controller->get_frameIndex(), 1);
  rt::Reflect::setProperty(target, "paused", true);
  EXPECT_TRUE(controller->get_curAnim()->paused);
  // A null dynamic argument takes the role of the missing name, so this stops the animation and
  // the controller reports itself finished.
  rt::Reflect::callMethod(target, "play", {{rt::Dynamic()}});
  EXPECT_EQ(controller->get_curAnim(), nullptr);
  EXPECT_TRUE(rt::fromDynamic<bool>(rt::Reflect::getProperty(target, "finished")));
}

#include "brindlekit/ByNameTable.h"
#include "brindlekit/animation/BkPrerotatedAnimation.h"
#include "runtime/DynamicArray.h"
#include "runtime/Function.h"
#include "runtime/StringMap.h"

namespace {

using brindlekit::testing::ByNameRow;
using brindlekit::testing::call;
using brindlekit::testing::read;
using brindlekit::testing::write;
using D = rt::Dynamic;

// Expected lists are wrapped as dynamic values so that a row can compare an array read by name
// with one built from plain integers.
rt::Dynamic ints(std::vector<int32_t> values) { return rt::toDynamic(values); }
rt::Dynamic texts(std::vector<std::string> values) { return rt::toDynamic(values); }

TEST(AnimationReflection, EveryControllerOperationAndFieldByName) {
  brindlekit::BkAnimationReflection::registerClasses();
  // The list positions are the expected values in the rows: idle0002 is 0, idle0001 is 1, run-1 is
  // 2, run-2 is 3 and jump is 4. The names are deliberately not in numeric order, so sorting by
  // number gives {1, 0} for "idle".
  FakeAnimationTarget sprite({std::string("idle0002"), std::string("idle0001"), std::string("run-1"),
                              std::string("run-2"), std::string("jump")});
  // The pre-rotated rows need a baked angle to divide the full turn by.
  sprite.bakedRotationAngle = 90;
  auto controller = rt::make<BkAnimationController>(&sprite);
  D c(controller);
  std::vector<std::string> finished;
  std::vector<int32_t> frameIndices;
  // The closures take the untyped argument list in the order of the typed callbacks: the finish
  // callback gets the name first, and the frame callback gets name, frame number and frame index,
  // which is why the other one reads a[2].
  D onFinish(rt::Function::closure([&](rt::Args a) {
    finished.push_back(a[0].toString());
    return D();
  }));
  D onFrame(rt::Function::closure([&](rt::Args a) {
    frameIndices.push_back(a[2].toInt());
    return D();
  }));
  // One array is shared by two rows. The prefix search adds two entries to it and the name search
  // then adds a third, so reading entry 2 gives 4, the position of "jump". A callee that worked on
  // a copy would leave this array empty.
  D found(rt::make<rt::DynamicArray>());
  // The lookup runs when a row is evaluated and not when the table is built, because the
  // animations are created by earlier rows. The rows dereference the result, so a row that reads
  // an animation must come after the one that adds it.
  auto animation = [&](const char* name) { return controller->getByName(name); };

  // Rows build on each other, so their order matters. "named" starts as {4, 2}, gains 0 from idle
  // number 2, then 3 from "run-" with "2". Five animations exist when the map is counted: idle,
  // all, named, run and idle2. Later rows need "run" as the current animation before its end can
  // be requested, and clearing the table has to come last.
  brindlekit::testing::runRows({
      {"addByPrefix orders by the number after the prefix", [&] { return call(c, "addByPrefix", {D("idle"), D("idle"), D(12)}); },
       ints({1, 0}), [&] { return rt::toDynamic(*animation("idle")->frames); }},
      {"its rate defaults through the integer form", [&] { return D(); }, D(12.0),
       [&] { return D(animation("idle")->get_frameRate()); }},
      {"add keeps frames below the sprite's count", [&] { return call(c, "add", {D("all"), ints({0, 4, 9})}); },
       ints({0, 4}), [&] { return rt::toDynamic(*animation("all")->frames); }},
      {"addByNames", [&] { return call(c, "addByNames", {D("named"), texts({"jump", "run-1"}), D(), D(false)}); },
       ints({4, 2}), [&] { return rt::toDynamic(*animation("named")->frames); }},
      {"addByNames passes looped", [&] { return D(); }, D(false), [&] { return D(animation("named")->looped); }},
      {"addByIndices", [&] { return call(c, "addByIndices", {D("run"), D("run-"), ints({2, 1}), D("")}); },
       ints({3, 2}), [&] { return rt::toDynamic(*animation("run")->frames); }},
      {"addByStringIndices",
       [&] { return call(c, "addByStringIndices", {D("idle2"), D("idle"), texts({"0001"}), D("")}); }, ints({1}),
       [&] { return rt::toDynamic(*animation("idle2")->frames); }},
      {"append", [&] { return call(c, "append", {D("run"), ints({4})}); }, ints({3, 2, 4}),
       [&] { return rt::toDynamic(*animation("run")->frames); }},
      {"appendByNames", [&] { return call(c, "appendByNames", {D("idle2"), texts({"jump"})}); }, ints({1, 4}),
       [&] { return rt::toDynamic(*animation("idle2")->frames); }},
      {"appendByPrefix", [&] { return call(c, "appendByPrefix", {D("all"), D("run-")}); }, ints({0, 4, 2, 3}),
       [&] { return rt::toDynamic(*animation("all")->frames); }},
      {"appendByIndices", [&] { return call(c, "appendByIndices", {D("named"), D("idle"), ints({2}), D("")}); },
       ints({4, 2, 0}), [&] { return rt::toDynamic(*animation("named")->frames); }},
      {"appendByStringIndices",
       [&] { return call(c, "appendByStringIndices", {D("named"), D("run-"), texts({"2"}), D("")}); }, ints({4, 2, 0, 3}),
       [&] { return rt::toDynamic(*animation("named")->frames); }},
      {"findByPrefix appends to the caller's array", [&] { return call(c, "findByPrefix", {found, D("run-")}); },
       D(2), [&] { return D(static_cast<int32_t>(found.asArray()->size())); }},
      {"byNamesHelper appends in place", [&] { return call(c, "byNamesHelper", {found, texts({"jump"})}); }, D(4),
       [&] { return found.asArray()->get(2); }},
      {"findSpriteFrame", [&] { return call(c, "findSpriteFrame", {D("idle"), D(1), D("")}); }, D(1)},
      {"the _animations map", [&] { return D(); }, D(5),
       [&] { return D(static_cast<int32_t>(read(c, "_animations").asMap()->entries.size())); }},
      {"finishCallback written by name is called", [&] { return write(c, "finishCallback", onFinish); }, D("named"),
       [&] {
         // The callback is triggered directly by name, without running an animation to its end, so
         // this row checks only that the function stored by name is the one called.
         call(c, "fireFinishCallback", {D("named")});
         // The empty check turns a callback that was not called into a null result and a failed
         // comparison, since back() on an empty vector is undefined.
         return finished.empty() ? D() : D(finished.back());
       }},
      {"callback written by name gets the frame index", [&] { return write(c, "callback", onFrame); }, D(3),
       [&] {
         // Writing the index goes through the setter, which reports the change. 3 is below the
         // five frames, so it arrives without wrapping.
         write(c, "frameIndex", D(3));
         return frameIndices.empty() ? D() : D(frameIndices.back());
       }},
      {"name written by name plays", [&] { return write(c, "name", D("run")); }, D("run"),
       [&] { return read(c, "_curAnim").isNull() ? D() : D(*controller->get_curAnim()->name); }},
      {"set_name returns the value", [&] { return call(c, "set_name", {D("idle")}); }, D("idle")},
      {"frameName shows a frame by name", [&] { return write(c, "frameName", D("jump")); }, D(4),
       [&] { return D(controller->get_frameIndex()); }},
      {"frameName stopped the animation", [&] { return D(); }, D(), [&] { return read(c, "curAnim"); }},
      {"curAnim written by name", [&] { return write(c, "curAnim", D(animation("run"))); }, D("run"),
       [&] { return read(c, "name"); }},
      {"set_finished", [&] { return call(c, "set_finished", {D(true)}); }, D(true),
       [&] { return D(animation("run")->finished); }},
      {"frames is the sprite's count", [&] { return read(c, "frames"); }, D(5)},
      {"remove", [&] { return call(c, "remove", {D("idle2")}); }, D(),
       [&] { return call(c, "getByName", {D("idle2")}); }},
      {"createPrerotated by name", [&] { return call(c, "createPrerotated", {}); }, D(true),
       [&] { return D(!read(c, "_prerotated").isNull()); }},
      {"clearPrerotated", [&] { return call(c, "clearPrerotated", {}); }, D(true),
       [&] { return D(read(c, "_prerotated").isNull()); }},
      {"clearAnimations empties the table", [&] { return call(c, "clearAnimations", {}); }, D(0),
       [&] { return D(static_cast<int32_t>(read(c, "_animations").asMap()->entries.size())); }},
  });
}

TEST(AnimationReflection, AnimationKindsByName) {
  brindlekit::BkAnimationReflection::registerClasses();
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 8));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("walk", std::vector<int32_t>{5, 6, 7});
  // This wraps the animation object itself, so rows that write to it change what the controller
  // finds under "walk".
  D walk(controller->getByName("walk"));
  // The class is found by its registered name, so registration has to come first. The assertion
  // stops the test on null because both the instance and the last row need the class.
  const rt::ClassInfo* prerotatedClass = rt::Type::resolveClass("brindlekit.animation.BkPrerotatedAnimation");
  ASSERT_NE(prerotatedClass, nullptr);
  // The constructor arguments are the owning controller and the angle between two turns. 90
  // degrees gives 360 / 90 = 4 rotations, and the angle 180 selects index 180 / 90 = 2.
  D turned = rt::Type::createInstance(prerotatedClass, {{D(controller), D(90.0)}});

  // These rows also run on shared state: after the frames are replaced by {1, 2}, the frame count
  // and the clone must both follow the new list. A rate of 4 gives a delay of 0.25 s. Renaming
  // changes the animation's own name but not its key, so it is still found under "walk" while its
  // name reads "stroll".
  brindlekit::testing::runRows({
      {"parent", [&] { return D(read(walk, "parent").asInstance().get() == controller.get()); }, D(true)},
      {"frames read as an array", [&] { return read(walk, "frames"); }, ints({5, 6, 7})},
      {"frames written by name", [&] { return write(walk, "frames", ints({1, 2})); }, D(2),
       [&] { return read(walk, "numFrames"); }},
      {"set_frameRate", [&] { return call(walk, "set_frameRate", {D(4.0)}); }, D(0.25),
       [&] { return read(walk, "delay"); }},
      {"get_numFrames", [&] { return call(walk, "get_numFrames"); }, D(2)},
      {"clone for another controller keeps the frames", [&] {
         // The clone is held in a local value while its frames are read, and the row returns the
         // frames, so what gets compared is the list and not the object.
         D copy = call(walk, "clone", {D(controller)});
         return read(copy, "frames");
       },
       ints({1, 2})},
      {"name written by name", [&] { return write(walk, "name", D("stroll")); }, D("stroll"),
       [&] { return D(*controller->getByName("walk")->name); }},
      {"rotations follow the baked angle", [&] { return read(turned, "rotations"); }, D(4)},
      {"angle written by name shows the nearest turn", [&] { return write(turned, "angle", D(180.0)); }, D(2),
       [&] { return read(turned, "curIndex"); }},
      {"the name every pre-rotated animation carries",
       [&] { return read(D(prerotatedClass), "PREROTATED"); }, D("prerotated_animation")},
  });
}

}  // namespace
