#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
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
  const int xSetsBefore = object->xSets;

  rt::Reflect::setProperty(target, "x", 12.5);
  EXPECT_EQ(object->x, 12.5);
  EXPECT_EQ(object->xSets, xSetsBefore + 1);
  rt::Reflect::setField(target, "x", 3.0);
  EXPECT_EQ(object->x, 3.0);
  EXPECT_EQ(object->xSets, xSetsBefore + 1);

  rt::Reflect::setProperty(target, "visible", false);  // inherited from the basic object
  EXPECT_FALSE(object->visible);
  EXPECT_EQ(object->visibleSets, 1);

  rt::Reflect::setProperty(target, "solid", false);  // no storage: the setter alone
  EXPECT_EQ(object->allowCollisions, BkObject::NONE);
  EXPECT_EQ(rt::Reflect::getProperty(target, "solid"), rt::Dynamic(false));

  rt::Reflect::setProperty(target, "health", 0.25);  // plain field
  EXPECT_EQ(object->health, 0.25);
  EXPECT_EQ(rt::Reflect::getProperty(target, "velocity").asInstance().get(), object->velocity.get());
  EXPECT_EQ(rt::Reflect::getProperty(target, "ID"), rt::Dynamic(object->ID));
}

TEST_F(BkCoreReflectionTest, GroupAndStateMembersByName) {
  auto group = rt::make<BkGroup>();
  for (int i = 0; i < 3; ++i) group->add(rt::make<BkBasic>());
  rt::Reflect::setProperty(rt::Dynamic(group), "maxSize", -2);  // the setter: absolute value, trims
  EXPECT_EQ(group->maxSize, 2);
  EXPECT_EQ(group->length, 2);

  auto state = rt::make<BkState>();
  BkG::cameras->reset();
  rt::Reflect::setProperty(rt::Dynamic(state), "bgColor", static_cast<int32_t>(0xFF102030u));
  EXPECT_EQ(state->get_bgColor(), 0xFF102030u);
  EXPECT_EQ(state->_subStateOpened, nullptr);
  rt::Dynamic opened = rt::Reflect::getProperty(rt::Dynamic(state), "subStateOpened");
  ASSERT_NE(state->_subStateOpened, nullptr);  // the getter created it
  EXPECT_EQ(opened.asInstance().get(), state->_subStateOpened.get());
}

TEST_F(BkCoreReflectionTest, RegistryStaticsByName) {
  const rt::ClassInfo* registry = rt::ClassRegistry::instance().classOf<BkG>();
  ASSERT_NE(registry, nullptr);
  const rt::Dynamic target(registry);
  rt::Reflect::setProperty(target, "timeScale", 0.5);
  EXPECT_EQ(BkG::timeScale, 0.5);

  auto game = rt::make<BkGame>(320, 240, nullptr, 1.0, 60, 60, true);
  rt::Reflect::setProperty(target, "updateFramerate", 30);  // through the setter
  EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 30);
  EXPECT_THROW(rt::Reflect::setProperty(target, "drawFramerate", 0), rt::Error);
  EXPECT_EQ(rt::Reflect::getProperty(target, "width"), rt::Dynamic(320));
  EXPECT_EQ(rt::Reflect::getProperty(target, "game").asInstance().get(), game.get());

  // The game object's clock can be replaced by name.
  rt::Reflect::setProperty(rt::Dynamic(game), "getTimer",
                           rt::Dynamic(rt::Function::closure([](rt::Args) { return rt::Dynamic(4242); })));
  EXPECT_EQ(game->getTimer(), 4242);
}

TEST_F(BkCoreReflectionTest, CreationByName) {
  rt::Ref<rt::Object> made = rt::ClassRegistry::instance().findClass("brindlekit.BkObject")->create(
      std::vector<rt::Dynamic>{1.0, 2.0, 30.0, 40.0});
  auto* object = dynamic_cast<BkObject*>(made.get());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->get_width(), 30);
  EXPECT_EQ(object->brindlekitType, KIND_OBJECT);  // initVars ran
}

}  // namespace
}  // namespace brindlekit::test
