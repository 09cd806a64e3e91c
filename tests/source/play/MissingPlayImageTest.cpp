// The play on a copy of the generated pack in which one picture it builds its
// screen from is removed or damaged: the song still starts and runs its
// count-in, the health bar and the song-position bar still have their size,
// and the problem is reported once with the asset's id.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brindlekit/system/BkAssets.h"
#include "brindlekit/ui/BkBar.h"
#include "runtime/TraceFunction.h"
#include "tests/source/PackCopy.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

class MissingPlayImageTest : public TracedPlayTest {
 protected:
  // A fresh copy of the pack with `file` removed (no bytes) or replaced, registered in place of the pack.
  void breakFile(const std::string& copyName, const std::string& file, const char* bytes) {
    pack = std::make_unique<PackCopy>(copies.path() / copyName, packFolder());
    bytes ? pack->damage(file, bytes) : pack->remove(file);
    host::Assets::reset();
    brindlekit::BkAssets::clearProblemReports();
    ASSERT_EQ(pack->registerLibraries({"default", "shared", "songs", "wobbet", "week1", "pello"}), "");
    traces.clear();
  }
  int reportsOf(const std::string& id) const {
    int count = 0;
    // The id may carry its library ("shared:assets/shared/...").
    for (const std::string& line : traces) {
      count += line.find("Asset problem \"") != std::string::npos && line.find(id + "\"") != std::string::npos;
    }
    return count;
  }

  ScratchDir copies;
  std::unique_ptr<PackCopy> pack;
};

TEST_F(MissingPlayImageTest, TheSongStartsWithoutAPictureItIsBuiltFrom) {
  constexpr const char* kBar = "assets/images/healthBar.png";
  struct Case {
    const char* name;
    const char* file;
    const char* bytes;  // null: the file is removed
    bool songPosition;
  };
  const Case cases[] = {
      {"bar removed", kBar, nullptr, false},
      {"bar damaged", kBar, "\x89PNG\r\n\x1a\n not a picture", false},
      {"bar removed, with the song-position bar", kBar, nullptr, true},
      {"icons removed", "assets/images/iconGrid.png", nullptr, false},
      {"note sheet removed", "assets/shared/images/NOTE_assets.png", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    breakFile(c.name, c.file, c.bytes);
    setting("songPosition", rt::Dynamic(c.songPosition));
    ASSERT_NO_THROW(start(makeChart("Wobbet", 150, {{{4000, 0}}})));
    steps(240);  // into the count-in, drawing the bars on every frame
    ASSERT_NE(play->healthBar, nullptr);
    EXPECT_GT(play->healthBar->width, 0);
    EXPECT_GT(play->healthBar->height, 0);
    EXPECT_GT(play->healthBarBG->width, play->healthBar->width);
    if (c.songPosition) {
      ASSERT_NE(PlayState::songPosBar, nullptr);
    }
    EXPECT_EQ(reportsOf(c.file), 1);
    play->destroy();
    play = nullptr;
    game->_state = rt::make<brindlekit::BkState>();
    game->_requestedState = game->_state;
  }
}

}  // namespace
}  // namespace beatwick::test
