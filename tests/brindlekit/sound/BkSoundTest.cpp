/*
 * Checks how a sound gets its volume, plays, fades and is taken apart. The volume is a product
 * that is worked out again when the master, the group or the sound changes. Fades advance only
 * when a test updates the tweens, so their values are exact. Playback advances with the audio
 * output, so those tests call update repeatedly until a condition holds and compare times as
 * ranges. A sound is also tied to its group, its fade and its channel, and destroying it must undo
 * each tie.
 */
#include "brindlekit/system/BkSound.h"

#include <gtest/gtest.h>

#include <string>

#include "brindlekit/BkObject.h"
#include "brindlekit/system/BkSoundGroup.h"
#include "display/media/SoundChannel.h"
#include "display/media/SoundTransform.h"
#include "tests/brindlekit/sound/SoundTestSupport.h"

namespace {

using namespace brindlekit;
using soundtest::pumpUntil;
using soundtest::tone;

class BkSoundTest : public soundtest::SoundFixture {};

// Reads the combined volume from the transform, which needs no playback.
double transformVolume(const BkSound& sound) { return sound.transform()->volume; }

TEST_F(BkSoundTest, TransformVolumeMultipliesMasterMuteGroupOwnVolume) {
  struct Row {
    double master;
    bool muted;
    double group;  // < 0: no group
    double own;
    double expected;
  };
  // Traced: 0.5 * 0.5 * 0.8 = 0.2. An own volume of 1.5 is stored as 1, so a master of 0.3 gives
  // 0.3, and -1 is stored as 0. A group volume of 2 is not cut to 1, so 2 * 0.5 gives 1.
  const Row rows[] = {
      {0.5, false, 0.5, 0.8, 0.2}, {1, false, -1, 1, 1},     {1, true, 1, 1, 0},
      {0.3, false, -1, 1.5, 0.3},  {1, false, 2, 0.5, 1.0},  {1, false, 1, -1, 0},
  };
  for (const Row& row : rows) {
    BkG::sound->volume = row.master;
    BkG::sound->muted = row.muted;
    auto sound = rt::make<BkSound>();
    sound->loadEmbedded(tone(0.1));
    auto group = rt::make<BkSoundGroup>(row.group < 0 ? 1 : row.group);
    if (row.group >= 0) sound->set_group(group.get());
    EXPECT_EQ(sound->set_volume(row.own), row.own);  // returns its argument, stores it clamped
    EXPECT_NEAR(transformVolume(*sound), row.expected, 1e-12) << row.master << " " << row.group << " " << row.own;
    sound->destroy();
  }
}

// The link has two ends, the group's list and the sound's pointer, and both must change together.
// Adding twice is refused, adding to another group takes the sound out of the first, and removing
// it from a group it has left returns false.
TEST_F(BkSoundTest, GroupMembershipStaysConsistent) {
  auto a = rt::make<BkSoundGroup>(0.5);
  auto b = rt::make<BkSoundGroup>();
  auto sound = rt::make<BkSound>();
  sound->loadEmbedded(tone(0.1));
  EXPECT_TRUE(a->add(sound));
  EXPECT_FALSE(a->add(sound));
  EXPECT_EQ(sound->get_group(), a.get());
  EXPECT_NEAR(transformVolume(*sound), 0.5, 1e-12);
  EXPECT_TRUE(b->add(sound));  // moves it
  EXPECT_TRUE(a->sounds.empty());
  ASSERT_EQ(b->sounds.size(), 1u);
  EXPECT_EQ(sound->get_group(), b.get());
  b->set_volume(0.25);
  EXPECT_NEAR(transformVolume(*sound), 0.25, 1e-12);
  EXPECT_FALSE(a->remove(sound));
  EXPECT_TRUE(b->remove(sound));
  EXPECT_EQ(sound->get_group(), nullptr);
  EXPECT_TRUE(b->sounds.empty());

  sound->set_group(a.get());
  // This drops the last reference to the group. The sound does not keep its group alive, so the
  // group has to clear the pointer as it goes; the volume change that follows would otherwise read
  // freed memory.
  a = nullptr;  // a group that goes leaves no dangling pointer in its members
  EXPECT_EQ(sound->get_group(), nullptr);
  sound->set_volume(0.5);
}

TEST_F(BkSoundTest, DestroyedSoundLeavesItsGroupAndItsFade) {
  auto group = rt::make<BkSoundGroup>();
  auto sound = rt::make<BkSound>();
  sound->loadEmbedded(tone(0.1));
  group->add(sound);
  // The fade runs from 1 to 0 in one second, so a quarter of a second leaves 0.75. It is then
  // still running when the sound is destroyed, which is the case under test.
  sound->fadeOut(1, 0);
  tweens->update(0.25);
  EXPECT_NEAR(sound->get_volume(), 0.75, 1e-9);
  sound->destroy();
  EXPECT_TRUE(group->sounds.empty());
  EXPECT_EQ(sound->get_group(), nullptr);
  EXPECT_EQ(sound->fadeTween, nullptr);
  sound = nullptr;  // freed: the fade must not reach it (the sanitizer checks)
  tweens->update(0.25);
  tweens->update(1);
  group->set_volume(0.5);
}

// Four steps of 0.25 cover the one-second fade exactly, and completion must be reported once, not
// on every step after the end.
TEST_F(BkSoundTest, FadesAtFixedSteps) {
  auto sound = rt::make<BkSound>();
  sound->loadEmbedded(tone(0.1));
  int completions = 0;
  sound->fadeOut(1, 0, [&](BkTween*) { ++completions; });
  const double expected[] = {0.75, 0.5, 0.25, 0};
  for (double volume : expected) {
    tweens->update(0.25);
    EXPECT_NEAR(sound->get_volume(), volume, 1e-9);
  }
  EXPECT_EQ(completions, 1);

  sound->fadeOut(1, 0.5);  // from the current own volume, 0
  auto first = sound->fadeTween;
  // The new fade starts from the current volume of 0 and takes two seconds to reach 1, so after
  // one second it is at 0.5.
  sound->fadeOut(2, 1);  // a second fade cancels the first
  EXPECT_NE(sound->fadeTween, first);
  tweens->update(1);
  EXPECT_NEAR(sound->get_volume(), 0.5, 1e-9);
}

// A sound exists only once something has been loaded into it. Loading an unknown id after a kill
// brings it back into existence but with no audio data, so play does nothing and the length is 0.
TEST_F(BkSoundTest, UnloadedSoundDoesNothingAndUnknownIdsLoadNothing) {
  auto sound = rt::make<BkSound>();
  EXPECT_FALSE(sound->exists);
  sound->play();
  EXPECT_FALSE(sound->get_playing());
  sound->loadEmbedded(tone(0.2));
  sound->kill();
  sound->loadEmbedded("no/such/sound");  // the old data must not survive
  EXPECT_TRUE(sound->exists);
  EXPECT_EQ(sound->sound(), nullptr);
  sound->play();
  EXPECT_FALSE(sound->get_playing());
  EXPECT_EQ(sound->get_length(), 0);
}

TEST_F(BkSoundTest, ProximityScalesVolumeAndPan) {
  struct Row {
    double targetX, targetY;
    double radius;
    double factor, pan;
  };
  // The factor is 1 minus distance over radius, never below 0: 50 of 100 gives 0.5, and 300 gives
  // 0. Pan is the sound's x minus the target's, over the radius, so a target 50 to the right gives
  // -0.5. With a radius of 0 the factor is 1 at the same spot and 0 elsewhere.
  const Row rows[] = {{0, 0, 100, 1, 0},      {100, 0, 100, 0, -1}, {50, 0, 100, 0.5, -0.5},
                      {0, 300, 100, 0, 0},    {-50, 0, 100, 0.5, 0.5},
                      {0, 0, 0, 1, 0},        {10, 0, 0, 0, 0}};  // no range: no NaN reaches the mixer
  for (const Row& row : rows) {
    auto sound = rt::make<BkSound>();
    sound->loadEmbedded(tone(1.0));
    auto target = rt::make<BkObject>(row.targetX, row.targetY);
    sound->proximity(0, 0, target, row.radius);
    sound->play();
    ASSERT_TRUE(sound->get_playing());
    // The proximity is worked out during update, so one call is needed before the volume and pan
    // are read; no time has to pass.
    sound->update(0);
    EXPECT_NEAR(sound->getActualVolume(), row.factor, 1e-9) << row.targetX << "," << row.targetY;
    EXPECT_NEAR(sound->get_pan(), row.pan, 1e-9);
    EXPECT_NEAR(sound->channel()->soundTransform()->volume, row.factor, 1e-6);
    sound->stop();
  }
}

TEST_F(BkSoundTest, PlayPauseResumeLoopAndCompleteWithTheNullOutput) {
  auto sound = rt::make<BkSound>();
  int completions = 0;
  sound->loadEmbedded(tone(0.5), false, false, [&] { ++completions; });
  EXPECT_EQ(sound->get_length(), 500);
  sound->play();
  ASSERT_TRUE(sound->get_playing());
  auto step = [&] { sound->update(0); };
  pumpUntil([&] { return sound->get_time() > 100; }, step);
  EXPECT_GT(sound->get_time(), 100);

  sound->pause();
  const double pausedAt = sound->get_time();
  EXPECT_FALSE(sound->get_playing());
  // The condition is never true, so this pumps until its limit runs out and shows that a paused
  // sound stands still.
  pumpUntil([] { return false; }, step, 120);
  EXPECT_EQ(sound->get_time(), pausedAt);

  // The start time of 5000 lies far beyond the 500 ms sound. It is ignored because the sound is
  // paused and not stopped.
  sound->play(false, 5000);  // a paused sound resumes where it was
  EXPECT_TRUE(sound->get_playing());
  sound->update(0);
  EXPECT_GE(sound->get_time(), pausedAt - 1);  // sample rounding of the restart
  EXPECT_LT(sound->get_time(), pausedAt + 100);

  sound->looped = true;
  sound->loopTime = 300;
  pumpUntil([&] { return completions == 1; }, step);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sound->get_playing());  // restarted at the loop time
  sound->update(0);
  EXPECT_GE(sound->get_time(), 300);

  // Clearing looped during a pass lets that pass run to its end. The second completion then stops
  // the sound and puts its time back to 0, with the audio data still loaded.
  sound->looped = false;
  pumpUntil([&] { return completions == 2; }, step);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(sound->get_playing());
  EXPECT_TRUE(sound->exists);  // stopped, not reset
  EXPECT_EQ(sound->get_time(), 0);
  EXPECT_NE(sound->sound(), nullptr);
}

TEST_F(BkSoundTest, EndTimeSettingTimeAndAutoDestroy) {
  auto sound = rt::make<BkSound>();
  int completions = 0;
  sound->loadEmbedded(tone(2.0), false, true, [&] { ++completions; });
  // Playback is to end at 150 ms, well before the two-second sound is over. The jump to 100 leaves
  // about 50 ms, so completion comes from the end time and not from the end of the data.
  sound->play(false, 0, 150);
  auto step = [&] { sound->update(0); };
  sound->set_time(100);  // jumps the playback
  EXPECT_TRUE(sound->get_playing());
  pumpUntil([&] { return completions == 1; }, step);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(sound->exists);  // reset for recycling
  EXPECT_EQ(sound->sound(), nullptr);
  EXPECT_FALSE(sound->onComplete);

  auto other = rt::make<BkSound>();
  other->loadEmbedded(tone(2.0));
  other->play();
  other->pause();
  // A time set while paused is where resume carries on. A time set after stop is not kept: the
  // next play starts from the beginning, hence the check for less than 500.
  other->set_time(1000);
  other->resume();
  other->update(0);
  EXPECT_GE(other->get_time(), 1000);
  other->stop();
  other->set_time(1000);
  other->play();
  other->update(0);
  EXPECT_LT(other->get_time(), 500);
  other->stop();
}

// Focus loss pauses what is playing, and regaining focus may restart only those sounds. A sound
// the game had paused itself must stay silent through both calls.
TEST_F(BkSoundTest, FocusLossKeepsGamePausedSoundsPaused) {
  auto playing = rt::make<BkSound>();
  auto pausedByGame = rt::make<BkSound>();
  for (auto& s : {playing, pausedByGame}) {
    s->loadEmbedded(tone(2.0));
    s->play();
  }
  pausedByGame->pause();
  playing->onFocusLost();
  pausedByGame->onFocusLost();
  EXPECT_FALSE(playing->get_playing());
  playing->onFocus();
  pausedByGame->onFocus();
  EXPECT_TRUE(playing->get_playing());
  EXPECT_FALSE(pausedByGame->get_playing());
  playing->stop();
}

TEST_F(BkSoundTest, FadeInStartsAStoppedSound) {
  auto sound = rt::make<BkSound>();
  sound->loadEmbedded(tone(2.0));
  // Halfway from 0.2 to 0.6 is 0.4. The fade out then starts from that 0.4 and ends at 0 after its
  // half second.
  sound->fadeIn(1, 0.2, 0.6);
  EXPECT_TRUE(sound->get_playing());
  tweens->update(0.5);
  EXPECT_NEAR(sound->get_volume(), 0.4, 1e-9);
  sound->fadeOut(0.5, 0);
  tweens->update(0.5);
  EXPECT_EQ(sound->get_volume(), 0);
  EXPECT_TRUE(sound->get_playing());  // a fade never stops the sound
  sound->stop();
}

TEST_F(BkSoundTest, ASoundFreedWhilePlayingNeverHearsItsChannel) {
  auto sound = rt::make<BkSound>();
  sound->loadEmbedded(tone(0.05));
  sound->play();
  // This frees the sound while its channel is still active. Nothing calls update from here on, so
  // the test only waits for the device to run out of active channels.
  sound = nullptr;
  pumpUntil([] { return host::AudioDevice::instance().activeCount() == 0; }, [] {}, 500);
  EXPECT_EQ(host::AudioDevice::instance().activeCount(), 0);
}

TEST_F(BkSoundTest, ASoundDestroyedByItsOwnCompletionFunctionIsLeftCleanly) {
  auto sound = rt::make<BkSound>();
  // The function's captures outlive the call only if nothing frees the
  // function while it runs; the string is on the heap so a sanitizer sees it.
  std::string afterDestroy;
  const std::string capturedText(64, 'c');
  // The function destroys the sound that is calling it and drops the outside reference. The local
  // reference keeps the sound alive until the function returns, and reading the captured text last
  // shows that the function itself has not been freed.
  sound->loadEmbedded(tone(0.05), false, false, [&, capturedText] {
    rt::Ref<BkSound> held = sound;
    sound->destroy();
    sound = nullptr;
    afterDestroy = capturedText;
  });
  sound->play();
  // The step must test the reference, because the completion may have set it to null before the
  // loop ends.
  pumpUntil([&] { return !afterDestroy.empty(); }, [&] { if (sound) sound->update(0); });
  EXPECT_EQ(afterDestroy, capturedText);
  EXPECT_EQ(host::AudioDevice::instance().activeCount(), 0);
}

}  // namespace
