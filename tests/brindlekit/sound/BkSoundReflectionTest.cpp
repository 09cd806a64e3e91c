/*
 * Reaches the sound front end and a single sound by name, checking that setProperty goes through
 * the clamping setters while setField stores the raw number.
 */
#include <gtest/gtest.h>

#include "runtime/Reflect.h"
#include "tests/brindlekit/sound/SoundTestSupport.h"

namespace {

using namespace brindlekit;

class BkSoundReflectionTest : public soundtest::SoundFixture {};

TEST_F(BkSoundReflectionTest, PropertyWritesRunTheSetters) {
  BkSound::registerClasses();
  const rt::Dynamic front(BkG::sound);
  rt::Reflect::setProperty(front, "volume", rt::Dynamic(1.7));
  EXPECT_EQ(BkG::sound->volume, 1);  // clamped by the setter
  rt::Reflect::setField(front, "volume", rt::Dynamic(1.7));
  EXPECT_EQ(BkG::sound->volume, 1.7);  // a plain write only stores
  BkG::sound->volume = 1;

  // An unknown id still yields a sound object, so callers need no null check; it just does not
  // play. Its volume of -3 is clamped to 0.
  const rt::Dynamic args[] = {rt::Dynamic("no/such/sound")};
  const rt::Dynamic sound = rt::Reflect::callMethod(front, "play", args);
  ASSERT_TRUE(sound.isInstance());
  EXPECT_EQ(rt::Reflect::getProperty(sound, "playing"), rt::Dynamic(false));
  rt::Reflect::setProperty(sound, "volume", rt::Dynamic(-3.0));
  EXPECT_EQ(rt::Reflect::getProperty(sound, "volume").toFloat(), 0);
  const rt::Dynamic group = rt::Reflect::callMethod(sound, "get_group", {});
  EXPECT_EQ(group, rt::Dynamic(BkG::sound->defaultSoundGroup));
}

}  // namespace
