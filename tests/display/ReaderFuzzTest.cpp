// Mutated font files and stored save data: a clear rt::Error (or a damaged
// save set aside) is the only accepted failure; a crash or a memory error
// stops the test under the sanitizers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "display/BitmapData.h"
#include "display/media/SharedObject.h"
#include "display/text/Font.h"
#include "display/text/TextField.h"
#include "host/LocalStore.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/StringMap.h"
#include "tests/display/BdfFixture.h"
#include "tests/runtime/FuzzMutator.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary folder to write damaged files into, so runs side by side never
// share a file.
class ReaderFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/bkfuzz-XXXXXX";
    folder = mkdtemp(pattern);
  }
  // The font registry, the open saves and the store's root are reached through static calls and
  // would outlast the test. The folder goes last, once they have been reset.
  void TearDown() override {
    display::Font::clearRegistry();
    display::SharedObject::closeAll();
    host::LocalStore::setRoot("");
    fs::remove_all(folder);
  }
  void write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  // Loads the file as a font and draws with it, when it loads at all.
  void loadAndDraw(const std::string& path) {
    // Only rt::Error counts as a refusal; an exception of another type leaves the function and
    // fails the test.
    rt::Ref<display::Font> font;
    try {
      font = rt::make<display::Font>("Fuzzed", path);
    } catch (const rt::Error& e) {
      EXPECT_NE(e.message().find(path), std::string::npos) << e.message();  // the error names the file
      return;
    }
    // Each round registers its font under the same name, so the last round's font is cleared first
    // and the text below is drawn with this one.
    display::Font::clearRegistry();
    display::Font::registerFont(font);
    auto field = rt::make<display::TextField>();
    display::TextFormat format;
    format.font = "Fuzzed";
    format.size = 16;
    field->setDefaultTextFormat(format);
    // A repeated letter, a different one and a two-byte UTF-8 character.
    field->setText("MMz\xC3\xA9");
    field->drawnBitmap();
  }

  fs::path folder;
};

TEST_F(ReaderFuzz, MutatedStrikeFontsLoadAndDrawOrAreRefused) {
  fuzztest::Mutator mutator(0x5eed31);
  const std::string path = (folder / "fuzz.bdf").string();
  for (int i = 0; i < 400; ++i) {
    // Each round damages the intact fixture, not the last round's result, so damage does not pile
    // up over the 400 rounds.
    write(path, mutator.mutate(std::string(displaytest::kBlockBdf)));
    loadAndDraw(path);
  }
}

TEST_F(ReaderFuzz, MutatedOutlineFontsLoadAndDrawOrAreRefused) {
  const std::string original = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::exists(original)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  std::ifstream in(original, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fuzztest::Mutator mutator(0x5eed32);
  const std::string path = (folder / "fuzz.ttf").string();
  for (int i = 0; i < 150; ++i) {
    write(path, mutator.mutate(font));
    loadAndDraw(path);
  }
}

TEST_F(ReaderFuzz, MutatedSaveFilesLoadOrAreSetAside) {
  host::LocalStore::setRoot(folder.string());
  auto save = display::SharedObject::getLocal("fuzz");
  auto scores = rt::make<rt::StringMap>();
  scores->set("wobbet-hard", 120500);
  scores->set("skivven", 2.0);
  save->data->set("songScores", rt::Dynamic(scores));
  save->data->set("volume", 0.7);
  // A map, a number and a list of strings put nested and plain values into the bytes to be
  // mutated.
  save->data->set("binds", rt::Dynamic(rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{"A", "S", "W", "D"})));
  save->flush();
  std::ifstream in(save->path(), std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  fuzztest::Mutator mutator(0x5eed33);
  int setAside = 0;
  for (int i = 0; i < 500; ++i) {
    // Saves are closed before the file changes, so that getLocal has to read the mutated bytes;
    // the reference in save still supplies the path.
    display::SharedObject::closeAll();
    write(save->path(), mutator.mutate(stored));
    auto loaded = display::SharedObject::getLocal("fuzz");
    // Even a save that was set aside must come back with a data object to write to.
    ASSERT_TRUE(loaded->data);
    if (!loaded->setAsidePath().empty()) {
      ++setAside;
      fs::remove(loaded->setAsidePath());
    }
    loaded->flush();  // whatever was read can be stored again
  }
  // If no mutation were refused, the path that sets a save aside would have gone untested.
  EXPECT_GT(setAside, 0);
}

}  // namespace
