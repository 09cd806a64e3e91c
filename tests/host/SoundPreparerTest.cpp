// Sounds read ahead on a thread: the data a later load takes is the data the
// load would have read (decoded whole, or kept for streaming, as the asset's
// kind says), read from the file as it was when asked for, with the errors
// the load gives; at most a few are held, and replaced files drop them.
#include "host/SoundPreparer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "OggFixture.h"
#include "TempDir.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "host/AudioBuffer.h"
#include "runtime/Error.h"

namespace {

using hosttest::TempDir;

// The root path leads from the manifest's own folder up to the scratch folder, where SetUp writes
// the sounds. gone.ogg is listed but never written, and words.txt stands for an asset that is no
// sound.
const char kSoundsManifest[] = R"({
  "name": "songs",
  "rootPath": "../",
  "assets": [
    {"id": "short.ogg", "type": "SOUND"},
    {"id": "long.ogg", "type": "SOUND"},
    {"id": "Inst.ogg", "type": "MUSIC"},
    {"id": "titled.ogg", "type": "SOUND"},
    {"id": "notOgg.ogg", "type": "SOUND"},
    {"id": "cut.ogg", "type": "SOUND"},
    {"id": "gone.ogg", "type": "SOUND"},
    {"id": "words.txt", "type": "TEXT"}
  ]
})";

class SoundPreparerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registered libraries are shared by the whole process, so they are cleared before and
    // after a test to keep one test's "songs" out of the next.
    host::Assets::reset();
    dir.write("manifest/songs.json", kSoundsManifest);
    dir.writeBytes("short.ogg", hosttest::makeOggTone(0.5, 8000, 1));
    // Long enough to be streamed although its type is SOUND; short.ogg and titled.ogg are decoded
    // whole, and Inst.ogg is streamed at only two seconds.
    dir.writeBytes("long.ogg", hosttest::makeOggTone(10.5, 8000, 2));
    dir.writeBytes("Inst.ogg", hosttest::makeOggTone(2, 22050, 2));
    dir.writeBytes("titled.ogg", hosttest::makeOggTone(0.25, 11025, 1, 660, "Voices"));
    dir.write("notOgg.ogg", "these are not the bytes of a sound");
    const std::vector<uint8_t> whole = hosttest::makeOggTone(1, 8000, 1);
    // The first page of an Ogg Vorbis stream takes 58 bytes, so 40 bytes break off inside it,
    // before the identification header is complete.
    dir.writeBytes("cut.ogg", std::vector<uint8_t>(whole.begin(), whole.begin() + 40));
    dir.write("words.txt", "not a sound");
    library = host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("manifest/songs.json")));
    host::Assets::registerLibrary("songs", library);
  }
  void TearDown() override { host::Assets::reset(); }

  // Until the read under way ends (a bounded number of short waits).
  static bool finished(const host::SoundPreparer& preparer, const std::string& key) {
    // 20000 waits of at least 500 microseconds give a read ten seconds or more; after that the
    // result is false and the caller's assertion ends the test.
    for (int i = 0; i < 20000 && !preparer.isFinished(key); ++i) std::this_thread::sleep_for(std::chrono::microseconds(500));
    return preparer.isFinished(key);
  }
  // A load that succeeds gives "(no error)", so a caller comparing two results has to rule that
  // value out first.
  static std::string loadError(host::AssetLibrary& from, const std::string& id) {
    try {
      from.getAudioBuffer(id);
    } catch (const rt::Error& error) {
      return error.message();
    }
    return "(no error)";
  }

  // Declared before library and therefore destroyed after it, so the folder outlasts the fixture's
  // hold on the library that reads from it.
  TempDir dir;
  rt::Ref<host::AssetLibrary> library;
};

void expectSameSound(const host::AudioBuffer& prepared, const host::AudioBuffer& loaded) {
  EXPECT_EQ(prepared.isStreamed(), loaded.isStreamed());
  EXPECT_EQ(prepared.channels(), loaded.channels());
  EXPECT_EQ(prepared.sampleRate(), loaded.sampleRate());
  EXPECT_EQ(prepared.frameCount(), loaded.frameCount());
  EXPECT_EQ(prepared.title(), loaded.title());
  EXPECT_EQ(prepared.origin(), loaded.origin());
  EXPECT_EQ(prepared.samples(), loaded.samples());
  // Either both sounds keep encoded data or neither does. A mismatch has to leave the helper here,
  // because the comparison below dereferences both pointers.
  ASSERT_EQ(prepared.encoded() != nullptr, loaded.encoded() != nullptr);
  if (prepared.encoded()) {
    EXPECT_EQ(*prepared.encoded(), *loaded.encoded());
  }
}

TEST_F(SoundPreparerTest, APreparedSoundIsWhatItsLoadGivesAndIsTakenOnce) {
  struct Case {
    const char* id;
    bool streamed;
  };
  // Four sounds are exactly as many as the preparer holds (MOST_PREPARED), so none is pushed out
  // before the second loop takes it. A fifth case would drop the first.
  const Case cases[] = {{"short.ogg", false}, {"long.ogg", true}, {"Inst.ogg", true}, {"titled.ogg", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    library->prepareSound(c.id);
    // Checked without waiting: a sound counts as prepared once it is asked for, even if its read
    // is still under way.
    EXPECT_TRUE(library->isSoundPrepared(c.id));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    rt::Ref<host::AudioBuffer> prepared = library->getAudioBuffer(c.id, true);
    EXPECT_FALSE(library->isSoundPrepared(c.id)) << "taken by the load";
    EXPECT_EQ(prepared->isStreamed(), c.streamed);
    // Without this the next load could return the cached buffer, and the sound would be compared
    // with itself.
    library->uncache(c.id);
    expectSameSound(*prepared, *library->getAudioBuffer(c.id));
  }
  EXPECT_EQ(library->getAudioBuffer("titled.ogg")->title(), "Voices");
}

TEST_F(SoundPreparerTest, TheLoadTakesWhatWasReadAheadNotTheFileAsItIsNow) {
  host::SoundPreparer preparer;
  preparer.prepare("Inst.ogg", library->fileOf("Inst.ogg", host::AssetType::SOUND), host::AudioBuffer::Keeping::Streamed);
  // The read must have ended before the file is replaced, or it could pick up the new bytes. The
  // two versions are told apart by their frames: 2 s at 22050 Hz is 44100, 0.5 s at 8000 Hz is
  // 4000.
  ASSERT_TRUE(finished(preparer, "Inst.ogg"));
  dir.writeBytes("Inst.ogg", hosttest::makeOggTone(0.5, 8000, 1));
  std::optional<host::DecodedAudio> taken = preparer.take("Inst.ogg");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->frameCount, 2 * 22050) << "the two seconds read ahead";
  EXPECT_EQ(taken->channels, 2);
  EXPECT_FALSE(preparer.isPrepared("Inst.ogg"));
  EXPECT_FALSE(preparer.take("Inst.ogg")) << "taken once";
  // Read now, the file gives its new half second.
  EXPECT_EQ(library->getAudioBuffer("Inst.ogg")->frameCount(), 4000);
}

TEST_F(SoundPreparerTest, BrokenSoundsGiveTheErrorsTheirLoadGives) {
  for (const char* id : {"notOgg.ogg", "cut.ogg"}) {
    SCOPED_TRACE(id);
    const std::string expected = loadError(*library, id);
    ASSERT_NE(expected, "(no error)");
    library->prepareSound(id);
    // A sound that cannot be decoded still counts as prepared; its error comes out only when a
    // load takes it, and that load uses it up.
    ASSERT_TRUE(library->isSoundPrepared(id));
    EXPECT_EQ(loadError(*library, id), expected);
    EXPECT_FALSE(library->isSoundPrepared(id));
  }
  // A file that cannot be reached, an asset of another kind and an unlisted
  // id are left to the load, which reports them as before.
  for (const char* id : {"gone.ogg", "words.txt", "unlisted.ogg"}) {
    SCOPED_TRACE(id);
    library->prepareSound(id);
    EXPECT_FALSE(library->isSoundPrepared(id));
  }
  EXPECT_NE(loadError(*library, "gone.ogg"), "(no error)");
}

TEST_F(SoundPreparerTest, CachedSoundsAreNotReadAgainAndChangesOrTheCapLetPreparedOnesGo) {
  library->getAudioBuffer("short.ogg", true);
  library->prepareSound("short.ogg");
  EXPECT_FALSE(library->isSoundPrepared("short.ogg")) << "the cache answers its load";

  const std::vector<std::string> ids = {"long.ogg", "Inst.ogg", "titled.ogg", "notOgg.ogg", "cut.ogg"};
  static_assert(host::SoundPreparer::MOST_PREPARED == 4);
  // short.ogg was turned down above and takes no place, so these five fill the four places in
  // order: the fifth, cut.ogg, pushes out long.ogg.
  for (const std::string& id : ids) library->prepareSound(id);
  EXPECT_FALSE(library->isSoundPrepared(ids[0])) << "the oldest goes past the cap";
  for (size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(library->isSoundPrepared(ids[i])) << ids[i];

  // Uncaching an id drops its prepared data as well as its cached buffer, so a later load reads
  // the file afresh.
  library->uncache("Inst.ogg");
  EXPECT_FALSE(library->isSoundPrepared("Inst.ogg"));
  library->notifyChange();  // the library's files were replaced
  for (const std::string& id : ids) EXPECT_FALSE(library->isSoundPrepared(id)) << id;
  // Through the asset system's ids.
  host::Assets::prepareSound("songs:long.ogg");
  EXPECT_TRUE(library->isSoundPrepared("long.ogg"));
  host::Assets::prepareSound("week9:long.ogg");  // no such library: nothing happens
}

}  // namespace
