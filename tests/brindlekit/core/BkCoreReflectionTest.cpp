/*
 * Reaches engine members by their names through rt::Reflect and rt::ClassRegistry, then looks at
 * the C++ members directly to see what the named access did. Values cross that border as
 * rt::Dynamic, and functions cross it as rt::Function closures. The tests cover setters against
 * plain fields, statics of a class, creation from a class name, a tween that writes by name, and
 * method calls with callbacks. Several of them lean on the shared BkG statics, so they register
 * classes, set sizes or reset the cameras before reading anything that depends on those.
 */
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/EnumInfo.h"
#include "runtime/Function.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace brindlekit::test {
namespace {

using BkCoreReflectionTest = CoreTest;

// Counts the setter calls a write by name makes.
class Counted : public BkObject {
 public:
  int xSets = 0;
  int visibleSets = 0;
  double set_x(double value) override {
    ++xSets;
    return BkObject::set_x(value);
  }
  bool set_visible(bool value) override {
    ++visibleSets;
    return BkObject::set_visible(value);
  }
};

TEST_F(BkCoreReflectionTest, PropertyWritesRunSettersFieldWritesDoNot) {
  auto object = rt::make<Counted>();
  const rt::Dynamic target(object);
  // Taken after construction, so the checks below count only the writes made here, whatever set_x
  // calls came before.
  const int xSetsBefore = object->xSets;

  rt::Reflect::setProperty(target, "x", 12.5);
  EXPECT_EQ(object->x, 12.5);
  EXPECT_EQ(object->xSets, xSetsBefore + 1);
  // setField stores straight into the member: x becomes 3 while the count stays at one above the
  // baseline.
  rt::Reflect::setField(target, "x", 3.0);
  EXPECT_EQ(object->x, 3.0);
  EXPECT_EQ(object->xSets, xSetsBefore + 1);

  rt::Reflect::setProperty(target, "visible", false);  // inherited from the basic object
  EXPECT_FALSE(object->visible);
  EXPECT_EQ(object->visibleSets, 1);

  rt::Reflect::setProperty(target, "solid", false);  // no storage: the setter alone
  // With no storage of its own, solid lives in allowCollisions: false turns that to NONE, and the
  // read by name answers false again.
  EXPECT_EQ(object->allowCollisions, BkObject::NONE);
  EXPECT_EQ(rt::Reflect::getProperty(target, "solid"), rt::Dynamic(false));

  rt::Reflect::setProperty(target, "health", 0.25);  // plain field
  EXPECT_EQ(object->health, 0.25);
  // Compared by pointer, so the named read must hand out the object's own velocity and not an
  // equal copy.
  EXPECT_EQ(rt::Reflect::getProperty(target, "velocity").asInstance().get(), object->velocity.get());
  EXPECT_EQ(rt::Reflect::getProperty(target, "ID"), rt::Dynamic(object->ID));
}

TEST_F(BkCoreReflectionTest, GroupAndStateMembersByName) {
  auto group = rt::make<BkGroup>();
  // Three members, one more than the limit set next, so that the trim shows in the length.
  for (int i = 0; i < 3; ++i) group->add(rt::make<BkBasic>());
  rt::Reflect::setProperty(rt::Dynamic(group), "maxSize", -2);  // the setter: absolute value, trims
  EXPECT_EQ(group->maxSize, 2);
  EXPECT_EQ(group->length, 2);

  auto state = rt::make<BkState>();
  BkG::cameras->reset();
  // The colour travels as a signed 32-bit number, here -15720400; the getter must give the same
  // bits back as unsigned 0xFF102030.
  rt::Reflect::setProperty(rt::Dynamic(state), "bgColor", static_cast<int32_t>(0xFF102030u));
  EXPECT_EQ(state->get_bgColor(), 0xFF102030u);
  // The raw field has to be looked at before the read by name, since that read is what creates the
  // signal.
  EXPECT_EQ(state->_subStateOpened, nullptr);
  rt::Dynamic opened = rt::Reflect::getProperty(rt::Dynamic(state), "subStateOpened");
  ASSERT_NE(state->_subStateOpened, nullptr);  // the getter created it
  EXPECT_EQ(opened.asInstance().get(), state->_subStateOpened.get());
}

TEST_F(BkCoreReflectionTest, RegistryStaticsByName) {
  const rt::ClassInfo* registry = rt::ClassRegistry::instance().classOf<BkG>();
  ASSERT_NE(registry, nullptr);
  // Wrapping the ClassInfo makes the class itself the target, so the names below resolve to
  // statics of BkG and not to members of an object.
  const rt::Dynamic target(registry);
  rt::Reflect::setProperty(target, "timeScale", 0.5);
  EXPECT_EQ(BkG::timeScale, 0.5);

  // The setter's effect is read from a live game, so one is made first; 30 updates a second give
  // it a step of 33.33 ms.
  auto game = rt::make<BkGame>(320, 240, nullptr, 1.0, 60, 60, true);
  rt::Reflect::setProperty(target, "updateFramerate", 30);  // through the setter
  EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 30);
  // The setter's refusal of zero passes through the named write as the same rt::Error a direct
  // call throws.
  EXPECT_THROW(rt::Reflect::setProperty(target, "drawFramerate", 0), rt::Error);
  EXPECT_EQ(rt::Reflect::getProperty(target, "width"), rt::Dynamic(320));
  EXPECT_EQ(rt::Reflect::getProperty(target, "game").asInstance().get(), game.get());

  // The game object's clock can be replaced by name.
  rt::Reflect::setProperty(rt::Dynamic(game), "getTimer",
                           rt::Dynamic(rt::Function::closure([](rt::Args) { return rt::Dynamic(4242); })));
  // Calling the member as plain C++ shows that the closure was turned into the clock's own
  // function type and its Dynamic result into a number.
  EXPECT_EQ(game->getTimer(), 4242);
}

TEST_F(BkCoreReflectionTest, CreationByName) {
  // The list stands for the constructor's arguments in order, so the third value, 30, is the
  // width. The result is a plain rt::Object and needs the cast below.
  rt::Ref<rt::Object> made = rt::ClassRegistry::instance().findClass("brindlekit.BkObject")->create(
      std::vector<rt::Dynamic>{1.0, 2.0, 30.0, 40.0});
  auto* object = dynamic_cast<BkObject*>(made.get());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->get_width(), 30);
  EXPECT_EQ(object->brindlekitType, KIND_OBJECT);  // initVars ran
}

TEST_F(BkCoreReflectionTest, ATweenOfTheCameraZoomRunsItsSetter) {
  BkG::registerClasses();
  // Size and default zoom are set before the cameras are reset, so the camera in place afterwards
  // starts from known values and not from those another test left.
  BkG::width = 1280;
  BkG::height = 720;
  BkCamera::defaultZoom = 1;
  BkG::cameras->reset();
  rt::Ref<BkCamera> camera = BkG::camera;
  ASSERT_TRUE(camera);
  const double viewWidthBefore = camera->viewWidth;
  auto tweens = rt::make<BkTweenManager>();
  auto values = rt::make<rt::AnonObject>();
  // The name in the values object picks the property to tween, and its number is the end value.
  values->set("zoom", 2.0);
  tweens->tween(rt::Dynamic(camera), rt::Dynamic(values), 1.0);
  // Two half-second updates fill the one-second tween exactly, so zoom ends on 2.0 and not near
  // it.
  tweens->update(0.5);
  tweens->update(0.5);
  EXPECT_EQ(camera->zoom, 2.0);
  EXPECT_DOUBLE_EQ(camera->viewWidth, viewWidthBefore / 2);  // the setter re-derived the view

  const rt::Dynamic target(camera);
  // Enum values cross as their integer; the registry's create() by constructor name must give that
  // same integer form.
  rt::Reflect::setProperty(target, "style", static_cast<int32_t>(BkCameraFollowStyle::TOPDOWN));
  EXPECT_EQ(camera->style, BkCameraFollowStyle::TOPDOWN);
  EXPECT_EQ(rt::ClassRegistry::instance().findEnum("brindlekit.BkCameraFollowStyle")->create("TOPDOWN", {}),
            rt::Dynamic(static_cast<int32_t>(BkCameraFollowStyle::TOPDOWN)));
  rt::Reflect::setProperty(target, "minScrollX", 5.0);
  EXPECT_EQ(camera->minScrollX, 5.0);
  // Only the lower limit was written. The upper one has no value, and that reads by name as null,
  // not as 0.
  EXPECT_TRUE(rt::Reflect::getProperty(target, "maxScrollX").isNull());
  tweens->destroy();
}

TEST_F(BkCoreReflectionTest, GroupWalksSortsAndRecyclesByName) {
  BkG::registerClasses();
  auto group = rt::make<BkGroup>();
  std::vector<rt::Ref<BkBasic>> made;
  for (int i = 0; i < 3; ++i) made.push_back(group->add(rt::make<BkBasic>()));
  // Killing the middle member serves twice: forEachAlive must skip it, and recycle must later find
  // it.
  made[1]->kill();
  const rt::Dynamic target(group);
  ASSERT_TRUE(rt::Reflect::getProperty(target, "members").isArray());
  EXPECT_EQ(rt::Reflect::getProperty(target, "members").asArray()->size(), 3u);

  std::vector<int32_t> seen;
  // Holds `seen` by reference, which works because callMethod runs the callback before it returns.
  auto record = rt::Dynamic(rt::Function::closure([&](rt::Args a) {
    seen.push_back(dynamic_cast<BkBasic*>(a[0].asInstance().get())->ID);
    return rt::Dynamic();
  }));
  rt::Reflect::callMethod(target, "forEachAlive", std::vector<rt::Dynamic>{record});
  EXPECT_EQ(seen, (std::vector<int32_t>{made[0]->ID, made[2]->ID}));

  // Descending by ID through a comparison function.
  auto byId = rt::Dynamic(rt::Function::closure([](rt::Args a) {
    // The comparison gets the sort order first and the two members after it. With order 1 a
    // smaller ID answers 1 and so goes behind, which puts the newest member, made[2], in front.
    const int32_t order = a[0].toInt();
    const int32_t x = dynamic_cast<BkBasic*>(a[1].asInstance().get())->ID;
    const int32_t y = dynamic_cast<BkBasic*>(a[2].asInstance().get())->ID;
    return rt::Dynamic(x < y ? order : x > y ? -order : 0);
  }));
  rt::Reflect::callMethod(target, "sort", std::vector<rt::Dynamic>{byId, rt::Dynamic(1)});
  EXPECT_EQ((*group->members)[0], made[2]);

  // The dead member comes back revived; with none left a new one is made.
  EXPECT_EQ(rt::Reflect::callMethod(target, "recycle", rt::Args{}).asInstance().get(), made[1].get());
  EXPECT_TRUE(made[1]->exists);
  auto factory = rt::Dynamic(rt::Function::closure([](rt::Args) { return rt::Dynamic(rt::make<BkBasic>()); }));
  rt::Reflect::callMethod(target, "recycle", std::vector<rt::Dynamic>{factory});
  // The first recycle reused a member and left the length at 3; the factory's new object makes it
  // 4.
  EXPECT_EQ(group->length, 4);

  // A basic object's camera list by name.
  BkG::cameras->reset();
  auto list = rt::make<rt::DynamicArray>();
  list->push(rt::Dynamic(BkG::camera));
  // An untyped array goes in, and the setter must leave the object with a typed list holding that
  // one camera.
  rt::Reflect::setProperty(rt::Dynamic(made[0]), "cameras", rt::Dynamic(list));
  ASSERT_TRUE(made[0]->get_cameras());
  EXPECT_EQ(made[0]->get_cameras()->size(), 1u);
  group->destroy();
}

}  // namespace
}  // namespace brindlekit::test
