/*
 * Drives the sound front end through real key events, a real save on disk and tones that the audio
 * device plays. Key events go from the stage to the keyboard input, and the sound front end acts
 * on them in its next update, so inputs must be updated before sound. The engine's static
 * registry, the store root and the open shared objects are shared by the whole process, so the
 * fixture sets them up for each test and puts them back afterwards. The remaining tests follow
 * sounds through playing, recycling, streaming, pausing and destruction.
 */
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/system/ui/BkSoundTray.h"
#include "brindlekit/util/BkSave.h"
#include "display/Stage.h"
#include "display/events/KeyboardEvent.h"
#include "display/media/SharedObject.h"
#include "host/LocalStore.h"
#include "runtime/AnonObject.h"
#include "tests/brindlekit/sound/SoundTestSupport.h"

namespace {

using namespace brindlekit;
using soundtest::pumpUntil;
using soundtest::tone;
namespace fs = std::filesystem;

class SoundFrontEndTest : public soundtest::SoundFixture {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/bksound-XXXXXX";
    sandbox = mkdtemp(pattern);
    host::LocalStore::setRoot((sandbox / "store").string());
    // The store root and the shared objects are dealt with before the base set-up, which already
    // makes a sound front end.
    display::SharedObject::closeAll();
    soundtest::SoundFixture::SetUp();
    keys = BkG::keys = BkG::inputs->add(rt::make<BkKeyboard>(stage.get()));
  }
  // Takes things down from the top: first the sounds and the registry, then the open shared
  // objects, then the store root, and last the directory they used.
  void TearDown() override {
    soundtest::SoundFixture::TearDown();
    display::SharedObject::closeAll();
    host::LocalStore::setRoot("");
    fs::remove_all(sandbox);
  }

  // Binds the engine save as a new run of the game would and makes the
  // sound front end read it.
  void startRun() {
    display::SharedObject::closeAll();
    BkG::save = rt::make<BkSave>();
    // ASSERT leaves only this function, so after a failed bind the calling test goes on with the
    // earlier front end.
    ASSERT_TRUE(BkG::save->bind("brindlekit"));
    // Made after the bind because a front end takes over the saved volume and mute while it is
    // being made.
    BkG::sound = rt::make<SoundFrontEnd>();
  }

  // Presses and releases a key between steps; the step after sees the release.
  void tapAndStep(int32_t code) {
    display::KeyboardEvent down(display::KeyboardEvent::KEY_DOWN, 0, code);
    stage->dispatchEvent(down);
    step();
    display::KeyboardEvent up(display::KeyboardEvent::KEY_UP, 0, code);
    stage->dispatchEvent(up);
    step();
  }
  void step() {
    // Keys first, so that the sound update sees the key state of this same step.
    BkG::updateInputs();
    BkG::sound->update(1.0 / 60);
  }

  fs::path sandbox;
  // Initialised with the fixture object itself, so the stage is there when SetUp attaches the
  // keyboard to it.
  rt::Ref<display::Stage> stage = rt::make<display::Stage>(1280, 720);
  rt::Ref<BkKeyboard> keys;
};

TEST_F(SoundFrontEndTest, VolumeKeysStepClampAndToggleMute) {
  auto& sound = *BkG::sound;
  // Starting muted lets one tap of plus show two things: the mute is lifted and the volume stays
  // at its limit of 1.
  sound.muted = true;
  tapAndStep(BkKey::PLUS);
  EXPECT_EQ(sound.volume, 1);
  EXPECT_FALSE(sound.muted);

  for (int i = 0; i < 10; ++i) tapAndStep(BkKey::NUMPADMINUS);
  EXPECT_GT(sound.volume, 0);  // ten steps of 0.1 leave a rounding rest
  EXPECT_LT(sound.volume, 1e-9);
  // One more step of 0.1 would lead to about -0.1; the lower limit gives exactly 0, so plain
  // equality holds here.
  tapAndStep(BkKey::MINUS);
  EXPECT_EQ(sound.volume, 0);

  // Zero and plus released in the same step: only mute toggles.
  for (int32_t code : {BkKey::ZERO, BkKey::PLUS}) {
    display::KeyboardEvent down(display::KeyboardEvent::KEY_DOWN, 0, code);
    stage->dispatchEvent(down);
  }
  step();
  for (int32_t code : {BkKey::ZERO, BkKey::PLUS}) {
    display::KeyboardEvent up(display::KeyboardEvent::KEY_UP, 0, code);
    stage->dispatchEvent(up);
  }
  // Had plus acted as well, the volume would have risen to 0.1 and the mute would have been
  // lifted.
  step();
  EXPECT_TRUE(sound.muted);
  EXPECT_EQ(sound.volume, 0);

  sound.muteKeys.clear();  // an empty array disables its action
  tapAndStep(BkKey::ZERO);
  EXPECT_TRUE(sound.muted);
}

TEST_F(SoundFrontEndTest, VolumeHandlerSeesTheEffectiveVolume) {
  std::vector<double> seen;
  BkG::sound->volumeHandler = [&](double v) { seen.push_back(v); };
  BkG::sound->set_volume(1.5);
  BkG::sound->toggleMuted();
  BkG::sound->changeVolume(-0.5);
  // 1.5 is limited to 1, muting reports 0, and changing the volume lifts the mute, so 1 - 0.5 is
  // reported as 0.5 and not as 0.
  EXPECT_EQ(seen, (std::vector<double>{1, 0, 0.5}));
}

TEST_F(SoundFrontEndTest, VolumeAndMutePersistThroughTheSaveAfterTheTrayHides) {
  startRun();
  EXPECT_EQ(BkG::sound->volume, 1);
  EXPECT_FALSE(BkG::sound->muted);
  // The tray's slide depends on this height: the 23.04 expected below is 0.016 s times 720 times
  // 2.
  BkG::height = 720;
  BkG::sound->soundTray = rt::make<BkSoundTray>();
  auto tray = BkG::sound->soundTray;

  tapAndStep(BkKey::MINUS);
  tapAndStep(BkKey::MINUS);
  // Muting leaves the volume itself at 0.8, which is why both values can be read back at the end.
  tapAndStep(BkKey::ZERO);
  EXPECT_TRUE(tray->visible());
  EXPECT_TRUE(tray->active);
  EXPECT_EQ(tray->y(), 0);
  EXPECT_FALSE(BkG::save->data->has("volume"));  // not saved while showing

  // Tray updates take milliseconds. The update that uses up the waiting time does not move the
  // tray yet; the slide starts with the next one.
  tray->update(1000);  // the display second runs out
  EXPECT_EQ(tray->y(), 0);
  tray->update(16);
  EXPECT_NEAR(tray->y(), -23.04, 1e-9);
  EXPECT_FALSE(BkG::save->data->has("volume"));
  // The bound of ten updates makes a tray that stays active fail the check below instead of
  // looping for ever.
  for (int i = 0; i < 10 && tray->active; ++i) tray->update(16);
  EXPECT_FALSE(tray->active);
  EXPECT_FALSE(tray->visible());

  startRun();  // the next start of the game
  EXPECT_NEAR(BkG::sound->volume, 0.8, 1e-9);
  EXPECT_TRUE(BkG::sound->muted);
}

TEST_F(SoundFrontEndTest, SavedPreferencesAreClampedAndDamagedOnesIgnored) {
  struct Row {
    rt::Dynamic volume;
    rt::Dynamic mute;
    double expectedVolume;
    bool expectedMuted;
  };
  // Numbers outside 0 to 1 go to the nearer limit, while values of the wrong type count as absent
  // and give the defaults, volume 1 and not muted. The null mute stands for a save without that
  // key.
  const Row rows[] = {
      {0.3, true, 0.3, true},
      {4.0, false, 1, false},
      {-2.0, rt::Dynamic(), 0, false},
      {rt::Dynamic(std::string("loud")), rt::Dynamic(std::string("yes")), 1, false},
  };
  for (const Row& row : rows) {
    startRun();
    BkG::save->data->set("volume", row.volume);
    if (!row.mute.isNull()) BkG::save->data->set("mute", row.mute);
    // The second startRun closes the shared objects and binds again, so the values have to be in
    // the store by then.
    BkG::save->flush();
    startRun();
    EXPECT_NEAR(BkG::sound->volume, row.expectedVolume, 1e-12) << row.volume.toString();
    EXPECT_EQ(BkG::sound->muted, row.expectedMuted) << row.mute.toString();
    // Erased so that no key of this row reaches the next; the row without a mute depends on that.
    BkG::save->erase();
  }
}

TEST_F(SoundFrontEndTest, TrayLightsBarsToTheNearestTenth) {
  struct Row {
    double volume;
    bool muted;
    int lit;
  };
  // Halves round up: 0.35 gives 3.5 and so 4 bars, 0.25 gives 2.5 and so 3. Muting darkens the
  // full row that was lit just before.
  const Row rows[] = {{0.35, false, 4}, {0.25, false, 3}, {0.04, false, 0}, {1, false, 10}, {1, true, 0}};
  auto tray = rt::make<BkSoundTray>();
  EXPECT_FALSE(tray->visible());
  EXPECT_LT(tray->y(), 0);
  for (const Row& row : rows) {
    BkG::sound->volume = row.volume;
    BkG::sound->muted = row.muted;
    tray->show(true);
    int lit = 0;
    for (auto& bar : tray->_bars) lit += bar->alpha() == 1.0 ? 1 : 0;
    EXPECT_EQ(lit, row.lit) << row.volume << (row.muted ? " muted" : "");
  }
}

TEST_F(SoundFrontEndTest, UnknownIdPlaysNothingRatherThanARecycledSound) {
  auto known = BkG::sound->play(tone(1.0));
  known->kill();  // recyclable, but still holding its data
  auto unknown = BkG::sound->play("no/such/effect");
  EXPECT_EQ(unknown, known);  // the same slot is reused ...
  EXPECT_FALSE(unknown->get_playing());  // ... without the old sound
  EXPECT_EQ(unknown->sound(), nullptr);
  EXPECT_EQ(BkG::sound->list->length, 1);
  EXPECT_EQ(BkG::sound->load(nullptr, 1, false, nullptr, false, false), nullptr);
}

TEST_F(SoundFrontEndTest, FinishedEffectsAreRecycledAndStateSwitchesKeepPersistentSounds) {
  auto first = BkG::sound->play(tone(0.05));
  ASSERT_TRUE(first->get_playing());
  EXPECT_EQ(first->get_group(), BkG::sound->defaultSoundGroup.get());
  // The device's own clock ends the tone, since the front end is given no elapsed time; the
  // finished sound then stops existing and its slot is free.
  pumpUntil([&] { return !first->exists; }, [] { BkG::sound->update(0); });
  auto second = BkG::sound->play(tone(0.05));
  EXPECT_EQ(second, first);
  EXPECT_EQ(BkG::sound->list->length, 1);

  BkG::sound->playMusic(tone(2.0), 0.5);
  // Held here as well, because destroy(true) clears the front end's own music and the sound is
  // still checked after that.
  auto music = BkG::sound->music;
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->persist);
  EXPECT_EQ(music->get_group(), BkG::sound->defaultMusicGroup.get());
  BkG::sound->playMusic(tone(2.0));
  EXPECT_EQ(BkG::sound->music, music);  // reused
  EXPECT_TRUE(music->get_playing());

  auto kept = BkG::sound->load(tone(1.0));
  kept->persist = true;
  auto dropped = BkG::sound->load(tone(1.0));
  // Spares persistent sounds: the music, which playMusic marked itself, and the one marked by hand
  // above.
  BkG::sound->destroy(false);
  EXPECT_TRUE(music->get_playing());
  EXPECT_TRUE(kept->exists);
  EXPECT_FALSE(dropped->exists);
  EXPECT_EQ(dropped->get_group(), nullptr);
  BkG::sound->destroy(true);
  EXPECT_EQ(BkG::sound->music, nullptr);
  EXPECT_FALSE(kept->exists);
  EXPECT_FALSE(music->get_playing());
}

TEST_F(SoundFrontEndTest, StreamPlaysWhenItsDataHasArrivedThenCallsOnLoad) {
  const fs::path file = sandbox / "song.ogg";
  {
    auto bytes = hosttest::makeOggTone(0.5, 22050, 2, 440, "Song");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is streamed.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  auto streamed = BkG::sound->stream(file.string(), 0.5);
  ASSERT_TRUE(streamed);
  EXPECT_TRUE(streamed->get_playing());
  EXPECT_EQ(streamed->get_length(), 500);
  EXPECT_EQ(streamed->name, "Song");
  EXPECT_EQ(streamed->get_group(), BkG::sound->defaultSoundGroup.get());

  // The load finishes inside the call here; onLoad must find the sound (the
  // list's second member) already playing.
  bool playingAtLoad = false;
  // The first stream is still playing, so this one gets a new slot at index 1. The callback looks
  // there because `second` is not assigned until the call returns.
  auto second = BkG::sound->stream(file.string(), 1, false, nullptr, true, nullptr,
                                   [&] { playingAtLoad = BkG::sound->list->at(1)->get_playing(); });
  EXPECT_TRUE(playingAtLoad);
  EXPECT_EQ(BkG::sound->list->at(1), second.get());

  // A file that cannot be found still yields a sound object, one that does not play.
  auto missing = BkG::sound->stream((sandbox / "none.ogg").string());
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->get_playing());
  streamed->stop();
  second->stop();
}

TEST_F(SoundFrontEndTest, PauseResumeAndFocusOverEverySound) {
  auto a = BkG::sound->play(tone(2.0));
  auto b = BkG::sound->play(tone(2.0));
  // Paused by hand before the focus is lost, so regaining the focus must leave it paused.
  b->pause();
  BkG::sound->onFocusLost();
  EXPECT_FALSE(a->get_playing());
  BkG::sound->onFocus();
  EXPECT_TRUE(a->get_playing());
  EXPECT_FALSE(b->get_playing());
  BkG::sound->pause();
  EXPECT_FALSE(a->get_playing());
  BkG::sound->resume();
  EXPECT_TRUE(a->get_playing());
  EXPECT_TRUE(b->get_playing());  // resume continues every paused sound
}

}  // namespace
