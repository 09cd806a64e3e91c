#include "brindlekit/BkSprite.h"

#include "brindlekit/graphics/GraphicsFixture.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit::testing {
namespace {

class BkSpriteReflectionTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    BkSprite::registerClass();
  }
};

TEST_F(BkSpriteReflectionTest, WritesByNameRunTheSetters) {
  auto sprite = rt::make<BkSprite>();
  const rt::Dynamic target(sprite);
  rt::Reflect::setProperty(target, "alpha", 1.5);
  EXPECT_EQ(sprite->alpha, 1);  // limited by the setter
  rt::Reflect::setProperty(target, "alpha", 0.5);
  EXPECT_TRUE(sprite->useColorTransform);
  rt::Reflect::setProperty(target, "color", 0xFF0000);
  EXPECT_EQ(sprite->colorTransform.greenMultiplier, 0);
  sprite->dirty = false;
  rt::Reflect::setProperty(target, "flipX", true);
  EXPECT_TRUE(sprite->dirty);
  rt::Reflect::setProperty(target, "x", 12.0);  // inherited from the object
  EXPECT_EQ(sprite->x, 12);
  sprite->destroy();
}

TEST_F(BkSpriteReflectionTest, MethodsAndFieldsByName) {
  auto sprite = rt::make<BkSprite>();
  const rt::Dynamic target(sprite);
  const std::vector<rt::Dynamic> size{rt::Dynamic(100), rt::Dynamic(50)};
  rt::Reflect::callMethod(target, "makeGraphic", size);
  EXPECT_EQ(rt::Reflect::getProperty(target, "frameWidth"), rt::Dynamic(100));
  const std::vector<rt::Dynamic> wide{rt::Dynamic(200)};
  rt::Reflect::callMethod(target, "setGraphicSize", wide);
  rt::Reflect::callMethod(target, "updateHitbox", rt::Args());
  EXPECT_EQ(sprite->width, 200);
  EXPECT_EQ(sprite->height, 100);
  EXPECT_EQ(sprite->graphic->key, BkGraphicKey("100x50:-1"));
  sprite->destroy();
}

TEST_F(BkSpriteReflectionTest, BlendByNameOrIndexNullForNone) {
  auto sprite = rt::make<BkSprite>();
  const rt::Dynamic target(sprite);
  rt::Reflect::setProperty(target, "blend", rt::Dynamic("multiply"));
  EXPECT_EQ(sprite->blend, display::BlendMode::Multiply);
  EXPECT_EQ(rt::Reflect::getProperty(target, "blend"), rt::Dynamic("multiply"));
  rt::Reflect::setProperty(target, "blend", rt::Dynamic(14));
  EXPECT_EQ(sprite->blend, display::BlendMode::Subtract);
  EXPECT_EQ(rt::Reflect::getProperty(target, "blend"), rt::Dynamic("subtract"));
  // Anything else is refused and leaves the mode as it was.
  for (const rt::Dynamic& bad : {rt::Dynamic("Multiply"), rt::Dynamic("brighten"), rt::Dynamic(15), rt::Dynamic(-1)}) {
    EXPECT_THROW(rt::Reflect::setProperty(target, "blend", bad), rt::Error) << bad.toString();
    EXPECT_EQ(sprite->blend, display::BlendMode::Subtract);
  }
  rt::Reflect::setProperty(target, "blend", rt::Dynamic());
  EXPECT_EQ(sprite->blend, std::nullopt);
  EXPECT_TRUE(rt::Reflect::getProperty(target, "blend").isNull());
  sprite->destroy();
}

TEST_F(BkSpriteReflectionTest, CreatedByName) {
  const rt::ClassInfo* info = rt::Type::resolveClass("brindlekit.BkSprite");
  ASSERT_NE(info, nullptr);
  const std::vector<rt::Dynamic> position{rt::Dynamic(3.0), rt::Dynamic(4.0)};
  rt::Dynamic created = rt::Type::createInstance(info, position);
  auto sprite = rt::dynamicCast<BkSprite>(created.asInstance());
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->x, 3);
  EXPECT_EQ(sprite->y, 4);
  sprite->destroy();
}

}  // namespace
}  // namespace brindlekit::testing
