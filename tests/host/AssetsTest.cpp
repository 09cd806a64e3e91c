/*
 * Runs the asset system on real files in a temporary folder: manifests and small generated images
 * and sounds are written, loaded as libraries and read back. A library name leads through
 * libraryPaths to a manifest, the manifest to a library, and an id of the form "library:asset" to
 * one of its files. The registry is shared by the whole process, so the fixture resets it around
 * each test. With no Application alive a load has finished when loadLibrary returns; with one it
 * runs on a worker and completes from the loop.
 */
#include "host/Assets.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <memory>
#include <string>

#include "OggFixture.h"
#include "PngFixture.h"
#include "TempDir.h"
#include "host/Application.h"
#include "host/AssetManifest.h"
#include "host/AudioBuffer.h"
#include "host/Image.h"
#include "host/Preloader.h"
#include "runtime/Error.h"

namespace {

using hosttest::TempDir;
using hosttest::makePng;

// The root path is relative to the manifest's own folder, so "../" leads from manifest/ to the
// folder that holds assets/. Only the image is preloaded; the other files are first opened when
// something reads them. The font has an id that differs from its path, while for the others the id
// is the path.
const char kSharedManifest[] = R"({
  "name": "shared",
  "rootPath": "../",
  "assets": [
    {"id": "assets/shared/images/x.png", "type": "IMAGE", "preload": true},
    {"id": "assets/shared/data/intro.txt", "type": "TEXT"},
    {"id": "assets/shared/sounds/hit.ogg", "type": "SOUND"},
    {"id": "assets/shared/music/menu.ogg", "type": "MUSIC"},
    {"id": "font", "path": "assets/fonts/vcr.ttf", "type": "FONT"}
  ]
})";

// A game folder with manifest/shared.json and the files it lists.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an earlier test may have registered, before this one adds its own paths.
    host::Assets::reset();
    dir.write("manifest/shared.json", kSharedManifest);
    dir.writeBytes("assets/shared/images/x.png", makePng(3, 2, 0x11223344));
    dir.write("assets/shared/data/intro.txt", "line one\nline two\n");
    dir.writeBytes("assets/shared/sounds/hit.ogg", hosttest::makeOggTone(0.2, 22050, 1));
    dir.writeBytes("assets/shared/music/menu.ogg", hosttest::makeOggTone(1.0));
    dir.write("assets/fonts/vcr.ttf", "font bytes");
  }
  // Drops the libraries while the folder they read from still exists, since dir is destroyed only
  // after TearDown.
  void TearDown() override { host::Assets::reset(); }

  // Returns the message of a load that is expected to fail. If it succeeds, the test is marked as
  // failed and the text is empty, so callers can search it either way.
  std::string loadError(const std::string& id) {
    auto future = host::Assets::loadLibrary(id);
    EXPECT_TRUE(future.isError());
    return future.error().value_or("");
  }

  // A new folder for each test, because GoogleTest builds a new fixture object every time. Tests
  // may overwrite or delete its files freely.
  TempDir dir;
};

TEST_F(AssetsTest, GoodLibraryAnswersQualifiedIdsByType) {
  // The path has to be known before the load, which finds the manifest by the library's name.
  host::Assets::libraryPaths()["shared"] = dir.file("manifest/shared.json");
  auto future = host::Assets::loadLibrary("shared");
  ASSERT_TRUE(future.isComplete()) << future.error().value_or("");
  EXPECT_TRUE(host::Assets::hasLibrary("shared"));

  struct Case {
    const char* id;
    host::AssetType type;
    bool exists;
  };
  // Types are matched loosely in two ways: anything may be asked for as BINARY, and SOUND and
  // MUSIC stand for each other. An image does not count as TEXT. An id without a library name is
  // looked up in the default library only, not in all that are loaded.
  const Case cases[] = {
      {"shared:assets/shared/images/x.png", host::AssetType::IMAGE, true},
      {"shared:assets/shared/images/x.png", host::AssetType::BINARY, true},
      {"shared:assets/shared/images/x.png", host::AssetType::TEXT, false},
      {"shared:assets/shared/sounds/hit.ogg", host::AssetType::MUSIC, true},
      {"shared:assets/shared/music/menu.ogg", host::AssetType::SOUND, true},
      {"shared:assets/shared/nothing.png", host::AssetType::IMAGE, false},
      {"assets/shared/images/x.png", host::AssetType::IMAGE, false},  // default library
      {"week1:assets/shared/images/x.png", host::AssetType::IMAGE, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::Assets::exists(c.id, c.type), c.exists) << c.id << " as " << host::AssetTypes::nameOf(c.type);
  }

  EXPECT_EQ(host::Assets::getText("shared:assets/shared/data/intro.txt"), "line one\nline two\n");
  // Reached by id, not by path; "font bytes" is 10 characters long.
  EXPECT_EQ(host::Assets::getBytes("shared:font").size(), 10u);
  auto image = host::Assets::getImage("shared:assets/shared/images/x.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 3);
  EXPECT_EQ(image->height(), 2);
  // The pixel was written as red, green, blue, alpha, 0x11223344, and is read with alpha in front,
  // 0x44112233. Position (2, 1) is the last pixel of the 3 by 2 image, so a mix-up of row and
  // column would show.
  EXPECT_EQ(image->argbAt(2, 1), 0x44112233u);
  auto music = host::Assets::getAudioBuffer("shared:assets/shared/music/menu.ogg");
  // Music is streamed while it plays; the short effect below is decoded whole into memory.
  EXPECT_TRUE(music->isStreamed());
  EXPECT_NEAR(music->lengthMs(), 1000, 1);
  auto effect = host::Assets::getAudioBuffer("shared:assets/shared/sounds/hit.ogg");
  EXPECT_FALSE(effect->isStreamed());
  EXPECT_EQ(effect->channels(), 1);
  // With one channel there is one sample per frame; stereo would have twice as many samples as
  // frames.
  EXPECT_EQ(effect->samples().size(), static_cast<size_t>(effect->frameCount()));

  // Asking for SOUND lists music too. The order is that of the manifest, not the alphabet, which
  // would put music/ before sounds/.
  EXPECT_EQ(host::Assets::list(host::AssetType::SOUND),
            (std::vector<std::string>{"shared:assets/shared/sounds/hit.ogg", "shared:assets/shared/music/menu.ogg"}));
  EXPECT_EQ(host::Assets::list(host::AssetType::TEXT), (std::vector<std::string>{"shared:assets/shared/data/intro.txt"}));
}

TEST_F(AssetsTest, ReadersReportWhatIsMissingOrOfTheWrongType) {
  host::Assets::libraryPaths()["shared"] = dir.file("manifest/shared.json");
  ASSERT_TRUE(host::Assets::loadLibrary("shared").isComplete());
  // Removed after the load, which did not open this file as it is not preloaded. The loss
  // therefore shows only when the text is read.
  std::filesystem::remove(dir.file("assets/shared/data/intro.txt"));
  struct Case {
    std::function<void()> read;
    const char* mentions;
  };
  // Covers a deleted file, two wrong types, an unknown asset and an unknown library. Each message
  // must name the thing at fault, so that a mistake in a manifest can be traced.
  const Case cases[] = {
      {[] { host::Assets::getText("shared:assets/shared/data/intro.txt"); }, "intro.txt"},
      {[] { host::Assets::getText("shared:assets/shared/images/x.png"); }, "not TEXT"},
      {[] { host::Assets::getImage("shared:nope.png"); }, "nope.png"},
      {[] { host::Assets::getImage("week9:x.png"); }, "week9"},
      {[] { host::Assets::getAudioBuffer("shared:font"); }, "not SOUND"},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.mentions;
    } catch (const rt::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST_F(AssetsTest, BrokenManifestsGiveErrorsNamingLibraryAndFile) {
  dir.write("manifest/bad.json", "{ \"assets\": [ { \"id\": ");
  // With no path given the id serves as the path, so it has to pass the same check.
  dir.write("manifest/escape.json", R"({"assets": [{"id": "../../etc/passwd", "type": "TEXT"}]})");
  // The first ".." cancels "a" and the second would leave the folder, although the path does not
  // begin with "..".
  dir.write("manifest/escape2.json", R"({"assets": [{"id": "x", "path": "a/../../secret", "type": "TEXT"}]})");
  dir.write("manifest/absolute.json", R"({"assets": [{"id": "/etc/passwd", "type": "TEXT"}]})");
  dir.write("manifest/type.json", R"({"assets": [{"id": "a.wav", "type": "WAVE"}]})");
  dir.write("manifest/noassets.json", R"({"name": "noassets"})");
  struct Case {
    const char* library;
    std::vector<std::string> mentions;
  };
  // The message carries the library's name in quotes, and in most cases the file or the reason as
  // well. For "missing" no manifest was written at all.
  const Case cases[] = {
      {"missing", {"\"missing\"", "missing.json"}},
      {"bad", {"\"bad\"", "bad.json", "Cannot parse"}},
      {"escape", {"\"escape\"", "escape.json", "../../etc/passwd", "leaves the library's folder"}},
      {"escape2", {"\"escape2\"", "leaves the library's folder"}},
      {"absolute", {"\"absolute\"", "leaves the library's folder"}},
      {"type", {"\"type\"", "WAVE"}},
      {"noassets", {"\"noassets\"", "no \"assets\""}},
  };
  for (const Case& c : cases) {
    host::Assets::libraryPaths()[c.library] = dir.file(std::string("manifest/") + c.library + ".json");
    std::string message = loadError(c.library);
    for (const std::string& m : c.mentions) EXPECT_NE(message.find(m), std::string::npos) << message;
    // A failed load must not leave a half-made library behind under its name.
    EXPECT_FALSE(host::Assets::hasLibrary(c.library));
  }
}

TEST_F(AssetsTest, PathsInsideTheFolderAreNormalisedAndKept) {
  // The "." and the double slash vanish and "x/.." cancels out, leaving
  // assets/shared/data/intro.txt.
  dir.write("manifest/inner.json", R"({"assets": [{"id": "t", "path": "assets/./x/../shared/data//intro.txt", "type": "TEXT"}]})");
  // The second argument gives the root folder directly, as this manifest has no rootPath and lies
  // in manifest/, not beside assets/.
  auto manifest = host::AssetManifest::loadFromFile(dir.file("manifest/inner.json"), dir.path().string() + "/");
  ASSERT_EQ(manifest->assets.size(), 1u);
  EXPECT_EQ(manifest->assets[0].path, "assets/shared/data/intro.txt");
  // The manifest gives no name, so it is taken from the file name without its ending.
  EXPECT_EQ(manifest->name, "inner");
  auto library = host::AssetLibrary::fromManifest(manifest);
  EXPECT_EQ(library->getText("t"), "line one\nline two\n");
}

TEST_F(AssetsTest, LoadingThroughTheApplicationRunsOnAWorkerAndCompletesOnTheMainThread) {
  host::ApplicationOptions options;
  options.headless = true;
  options.manualClock = true;
  // The application must exist before the load starts, since its presence is what moves the work
  // to a worker.
  auto app = rt::make<host::Application>(options);
  host::Assets::libraryPaths()["shared"] = dir.file("manifest/shared.json");
  // This file does not exist, so one of the two loads is bound to fail.
  host::Assets::libraryPaths()["bad"] = dir.file("manifest/none.json");

  host::Preloader& preloader = app->preloader();
  std::vector<std::pair<int, int>> progress;
  std::vector<std::string> errors;
  int completions = 0;
  // The callbacks capture locals by reference and change them without a lock, which relies on
  // their being called on this thread.
  preloader.onProgress = [&](int loaded, int total) { progress.emplace_back(loaded, total); };
  preloader.onError = [&](const std::string& m) { errors.push_back(m); };
  preloader.onComplete = [&] { ++completions; };
  preloader.addLibraryName("shared");
  preloader.addLibraryName("bad");
  preloader.load();
  EXPECT_EQ(completions, 0);  // nothing completes before the loop runs
  // Each round waits for events and then runs a frame, which delivers finished loads. The limit of
  // 500 rounds keeps a lost completion from hanging the test.
  for (int i = 0; i < 500 && completions == 0; ++i) {
    app->eventQueue().waitFor(10);
    app->advanceFrame(10);
  }
  EXPECT_EQ(completions, 1);
  // The failed library counts as loaded here too; otherwise progress would stop at 1 of 2 and
  // start-up would not complete. The numbers are the same whichever load ends first.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("none.json"), std::string::npos);
  EXPECT_TRUE(host::Assets::hasLibrary("shared"));
  EXPECT_TRUE(host::Assets::exists("shared:assets/shared/images/x.png", host::AssetType::IMAGE));
}

TEST_F(AssetsTest, ChangeEventOfALibraryReachesTheAssetSystem) {
  host::Assets::libraryPaths()["shared"] = dir.file("manifest/shared.json");
  // The first value() gives an optional, empty unless the load succeeded, and the second takes the
  // library out of it. Holding this reference keeps the library alive after it is unloaded below.
  auto library = host::Assets::loadLibrary("shared").value().value();
  int changes = 0;
  int token = host::Assets::addChangeListener([&] { ++changes; });
  library->notifyChange();
  EXPECT_EQ(changes, 1);
  host::Assets::unloadLibrary("shared");
  library->notifyChange();  // no longer registered: not forwarded
  EXPECT_EQ(changes, 1);
  // The listener refers to a local variable, so it has to go before the test returns.
  host::Assets::removeChangeListener(token);
}

TEST_F(AssetsTest, FilesThatAreNotPlainFilesInsideTheFolderAreRefusedWithAnError) {
  TempDir outside;
  // A separate folder, so that a link to it really leads out of the game's folder.
  outside.write("secret.txt", "not the game's");
  dir.write("game/assets/data/intro.txt", "line one\n");
  // The path of this link is harmless as text; only resolving it on disk shows that it leads
  // outside.
  std::filesystem::create_symlink(outside.file("secret.txt"), dir.file("game/assets/data/leak.txt"));
  // Its target lies inside the folder, so being a link is not by itself a reason to refuse.
  std::filesystem::create_symlink(dir.file("game/assets/data/intro.txt"), dir.file("game/assets/data/alias.txt"));
  // A folder with the name of a text file, which exists but cannot be read as one.
  std::filesystem::create_directories(dir.file("game/assets/data/folder.txt"));
  dir.write("game/manifest/links.json", std::string(R"({"rootPath": "../", "assets": [
      {"id": "leak", "path": "assets/data/leak.txt", "type": "TEXT"},
      {"id": "alias", "path": "assets/data/alias.txt", "type": "TEXT"},
      {"id": "folder", "path": "assets/data/folder.txt", "type": "TEXT"},
      {"id": "gone", "path": "assets/data/gone.txt", "type": "TEXT"},
      {"id": "nul", "path": "assets/data/intro.txt\u0000.png", "type": "TEXT"}]})"));
  // Stays null if the manifest is accepted, which tells "no error" apart from an error with an
  // empty message.
  std::unique_ptr<std::string> manifestError;
  rt::Ref<host::AssetLibrary> library;
  try {
    library = host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("game/manifest/links.json")));
  } catch (const rt::Error& e) {
    manifestError = std::make_unique<std::string>(e.message());
  }
  // A NUL byte is refused when the manifest is read, naming the asset.
  ASSERT_TRUE(manifestError);
  EXPECT_NE(manifestError->find("asset \"nul\" has a NUL byte in its path"), std::string::npos) << *manifestError;
  if (manifestError) {
    // One bad path refuses the whole manifest, so it is written again without that asset to let
    // the other entries get as far as being read.
    dir.write("game/manifest/links.json", R"({"rootPath": "../", "assets": [
        {"id": "leak", "path": "assets/data/leak.txt", "type": "TEXT"},
        {"id": "alias", "path": "assets/data/alias.txt", "type": "TEXT"},
        {"id": "folder", "path": "assets/data/folder.txt", "type": "TEXT"},
        {"id": "gone", "path": "assets/data/gone.txt", "type": "TEXT"}]})");
    library = host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("game/manifest/links.json")));
  }
  EXPECT_EQ(library->getText("alias"), "line one\n");  // a link that stays inside is fine
  for (const char* id : {"leak", "folder", "gone", "nul"}) {
    // The rewritten manifest no longer has this asset, and its refusal was checked above.
    if (std::string(id) == "nul" && manifestError) continue;
    try {
      library->getText(id);
      ADD_FAILURE() << id << " was read";
    } catch (const rt::Error& e) {
      EXPECT_NE(e.message().find(id), std::string::npos) << e.message();
    }
  }
}

TEST_F(AssetsTest, DamagedFilesAreReportedNotCrashed) {
  dir.write("assets/shared/images/x.png", "not a png at all");
  dir.write("assets/shared/sounds/hit.ogg", "OggS but not really");
  dir.write("manifest/lazy.json", R"({"rootPath": "../", "assets": [
      {"id": "img", "path": "assets/shared/images/x.png", "type": "IMAGE"},
      {"id": "snd", "path": "assets/shared/sounds/hit.ogg", "type": "SOUND"}]})");
  // Nothing here is preloaded, so the library is built without opening the damaged files, and each
  // error appears at the first read.
  auto library = host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("manifest/lazy.json")));
  EXPECT_THROW(library->getImage("img"), rt::Error);
  EXPECT_THROW(library->getAudioBuffer("snd"), rt::Error);
  // A library whose preloaded image is damaged fails to load, with a message.
  host::Assets::libraryPaths()["shared"] = dir.file("manifest/shared.json");
  // The same damaged image is marked for preloading in the shared manifest, so here the load
  // itself fails.
  EXPECT_NE(loadError("shared").find("x.png"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(AssetsTest, CachedLookupsShareAndUncachedImagesAreFreshCopies) {
  host::Assets::libraryPaths()["shared"] = dir.file("manifest/shared.json");
  ASSERT_TRUE(host::Assets::loadLibrary("shared").isComplete());
  const std::string image = "shared:assets/shared/images/x.png";
  const std::string effect = "shared:assets/shared/sounds/hit.ogg";

  // The image is preloaded: cached lookups share it, uncached ones may be
  // changed without touching the cache.
  auto cached = host::Assets::getImage(image, true);
  // Passing true asks for the cached object itself, so both calls must give the same one.
  EXPECT_EQ(host::Assets::getImage(image, true).get(), cached.get());
  auto fresh = host::Assets::getImage(image);
  EXPECT_NE(fresh.get(), cached.get());
  // Changing the copy must leave the cached pixels alone: their first byte is still the red value
  // 0x11 from the fixture.
  fresh->pixels()[0] = 0;
  EXPECT_EQ(cached->pixels()[0], 0x11);

  // Nothing has cached the effect yet, so each call reads a new buffer. Both live until the end of
  // the statement, so their addresses cannot coincide.
  EXPECT_NE(host::Assets::getAudioBuffer(effect).get(), host::Assets::getAudioBuffer(effect).get());
  auto kept = host::Assets::getAudioBuffer(effect, true);
  // Unlike images, a sound that is already cached is shared even when the call does not ask for
  // the cache.
  EXPECT_EQ(host::Assets::getAudioBuffer(effect).get(), kept.get());
  // Called on the library itself, so the id goes without the "shared:" prefix.
  host::Assets::getLibrary("shared")->uncache("assets/shared/sounds/hit.ogg");
  // The old buffer is still held by kept, so a new one is sure to have another address.
  EXPECT_NE(host::Assets::getAudioBuffer(effect).get(), kept.get());
}

}  // namespace

namespace {

TEST_F(AssetsTest, PreloaderLoadsGivenLibrariesAndCompletesOnceEvenWithNothingQueued) {
  host::Preloader empty;
  int emptyCompletions = 0;
  empty.onComplete = [&] { ++emptyCompletions; };
  // With nothing queued, completion comes during load itself, and the second call must not report
  // it again.
  empty.load();
  empty.load();
  EXPECT_EQ(emptyCompletions, 1);

  // Library objects given directly run their preloads; a broken one is
  // reported and still counted, so the start-up goes on.
  auto good = host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("manifest/shared.json")));
  // The image is never written to disk, and as a preload it is needed as soon as the library
  // loads.
  dir.write("manifest/broken.json", R"({"rootPath": "../", "assets": [{"id": "gone.png", "type": "IMAGE", "preload": true}]})");
  // Building the library does not open the image, so the failure is left for the preloader to
  // meet.
  auto broken = host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("manifest/broken.json")));
  host::Preloader preloader;
  std::vector<std::string> seen;
  preloader.onProgress = [&](int loaded, int total) { seen.push_back(std::to_string(loaded) + "/" + std::to_string(total)); };
  // Shortens the message to a fixed text if it names the file, and otherwise keeps it whole so
  // that a mismatch shows it.
  preloader.onError = [&](const std::string& message) { seen.push_back(message.find("gone.png") != std::string::npos ? "error:gone.png" : "error:" + message); };
  preloader.onComplete = [&] { seen.push_back("complete"); };
  preloader.addLibrary(good);
  preloader.addLibrary(broken);
  preloader.load();
  // No application is alive, so all of this happens within load, in the order the libraries were
  // added. The error is reported before its library is counted, and completion comes last.
  EXPECT_EQ(seen, (std::vector<std::string>{"1/2", "error:gone.png", "2/2", "complete"}));
  EXPECT_TRUE(good->isLoaded());
  EXPECT_EQ(good->getImage("assets/shared/images/x.png", true).get(),
            good->getImage("assets/shared/images/x.png", true).get());
}

}  // namespace

namespace {

// A library of `effects` short sounds (the first one preloaded) and one
// piece of music, each with its file.
std::string writeSoundLibrary(TempDir& dir, int effects) {
  // The music comes first and without a comma, so that every effect can be appended with a leading
  // one, even when there are no effects.
  std::string assets = R"({"id": "music.ogg", "type": "MUSIC"})";
  // Encoded once and written for each effect, as only the number of files matters to the tests.
  const std::vector<uint8_t> tone = hosttest::makeOggTone(0.05, 22050, 1);
  for (int i = 0; i < effects; ++i) {
    const std::string id = "effect" + std::to_string(i) + ".ogg";
    // For i = 0 this adds , {"id": "effect0.ogg", "type": "SOUND", "preload": true} and for later
    // ones the same without the preload mark.
    assets += R"(, {"id": ")" + id + R"(", "type": "SOUND")" + (i == 0 ? R"(, "preload": true})" : "}");
    dir.writeBytes("sounds/" + id, tone);
  }
  dir.writeBytes("sounds/music.ogg", hosttest::makeOggTone(1.0));
  dir.write("sounds/sounds.json", R"({"name": "sounds", "rootPath": "", "assets": [)" + assets + "]}");
  return dir.file("sounds/sounds.json");
}

TEST_F(AssetsTest, BetweenScreensTheSoundsNobodyHoldsGoExceptPreloadsAndEffectsUnderTheirCap) {
  host::Assets::libraryPaths()["sounds"] = writeSoundLibrary(dir, 3);
  ASSERT_TRUE(host::Assets::loadLibrary("sounds").isComplete());
  // A reference to the registered library, to count its sounds directly as well as through the
  // whole asset system.
  auto& library = *host::Assets::getLibrary("sounds");
  EXPECT_EQ(host::Assets::cachedSoundCount(), 1u) << "the preload";

  // The music is read for a screen that plays it, then for one that no longer does.
  auto music = host::Assets::getAudioBuffer("sounds:music.ogg", true);
  ASSERT_TRUE(music->isStreamed());
  // The result is dropped at once, so from here only the cache holds this effect.
  host::Assets::getAudioBuffer("sounds:effect1.ogg", true);
  host::Assets::releaseUnusedSounds();
  // Three remain: the preload, the music because the test still holds it, and effect1 because the
  // effects are under their cap.
  EXPECT_EQ(library.cachedSoundCount(), 3u) << "the music still plays, the effect is kept for the next screen";
  EXPECT_EQ(host::Assets::getAudioBuffer("sounds:music.ogg", true).get(), music.get());

  const host::AudioBuffer* played = music.get();
  // Gives up the last hold outside the cache. Music has no allowance like that of the effects, so
  // the next release drops it.
  music = nullptr;
  host::Assets::releaseUnusedSounds();
  EXPECT_EQ(library.cachedSoundCount(), 2u) << "the preload and the effect";
  music = host::Assets::getAudioBuffer("sounds:music.ogg", true);
  EXPECT_NE(music.get(), played) << "read again when it plays next";
}

TEST_F(AssetsTest, PastTheirCapTheEffectsNobodyHoldsGoBetweenScreensToo) {
  // Two more than the cap: effect0 is the preload and effect1 will be held, which leaves exactly
  // as many unheld effects as the cap allows.
  const int effects = static_cast<int>(host::AssetLibrary::kMostKeptSounds) + 2;
  host::Assets::libraryPaths()["sounds"] = writeSoundLibrary(dir, effects);
  ASSERT_TRUE(host::Assets::loadLibrary("sounds").isComplete());
  auto held = host::Assets::getAudioBuffer("sounds:effect1.ogg", true);
  // Each result is dropped at once, so these effects stay only because they are cached.
  for (int i = 2; i < effects; ++i) host::Assets::getAudioBuffer("sounds:effect" + std::to_string(i) + ".ogg", true);
  auto& library = *host::Assets::getLibrary("sounds");
  ASSERT_EQ(library.cachedSoundCount(), static_cast<size_t>(effects));
  host::Assets::releaseUnusedSounds();
  // Past the cap, the release does not trim down to it but drops every effect that is neither held
  // nor preloaded.
  EXPECT_EQ(library.cachedSoundCount(), 2u) << "the preload and the effect still held";
  // The held effect is still the cached object, so a later lookup shares it and does not read the
  // file again.
  EXPECT_EQ(host::Assets::getAudioBuffer("sounds:effect1.ogg", true).get(), held.get());
}

}  // namespace

namespace {

TEST_F(AssetsTest, BytesAreReadWholeWhateverTheFileHolds) {
  // Registered directly, without going through loadLibrary; the bytes are then read by id from the
  // file on disk.
  host::Assets::registerLibrary("shared", host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(
                                              dir.file("manifest/shared.json"))));
  // Every byte value (end-of-file and NUL ones too), at sizes around the
  // stream's buffer and past a megabyte.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{8193}, size_t{(1 << 20) + 3}}) {
    SCOPED_TRACE(size);
    std::vector<uint8_t> bytes(size);
    // As 7 is odd, each run of 256 bytes holds every value once. Adding i / 256 shifts each run by
    // one, so byte 0 is 0 and byte 256 is 1, and a block that was lost, repeated or swapped would
    // show.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    dir.writeBytes("assets/shared/data/intro.txt", bytes);
    // The same file is rewritten in each pass, so the read must return the new content and not
    // bytes kept from before. For size 0 it must give an empty result, not an error.
    EXPECT_EQ(host::Assets::getBytes("shared:assets/shared/data/intro.txt"), bytes);
  }
}

}  // namespace
