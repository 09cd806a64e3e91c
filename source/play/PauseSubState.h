#pragma once
// The menu over a paused song: the song's name and difficulty, quiet pause
// music fading in, and the choices "Resume", "Restart Song" and "Exit to
// menu". Left and right shift the song's own additive offset, kept as the
// name of an empty marker file in the song's data folder; the change counts
// only once the marker has been moved. After the first change the song must
// be generated again, so "Resume" is no longer offered.
#include <string>
#include <vector>

#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/text/BkText.h"
#include "source/menus/Alphabet.h"
#include "source/shell/MusicBeatSubstate.h"

namespace beatwick {

class PauseSubState : public MusicBeatSubstate {
 public:
  static constexpr double MUSIC_VOLUME = 0.5;
  static constexpr double MUSIC_FADE_PER_SECOND = 0.01;

  // The two arguments are the player's screen position; the menu ignores them.
  PauseSubState(double x = 0, double y = 0);
  void construct() override;

  void update(double elapsed) override;
  void changeSelection(int change = 0);
  void destroy() override;

  // Moves the song's offset marker from `from` to `to` (writing it when it
  // went missing). False, with a diagnostic, when that fails.
  static bool moveMarker(const std::string& song, double from, double to);

  rt::Ref<brindlekit::BkTypedGroup<Alphabet>> grpMenuShit;
  std::vector<std::string> menuItems = {"Resume", "Restart Song", "Exit to menu"};
  int curSelected = 0;
  rt::Ref<brindlekit::BkSound> pauseMusic;
  rt::Ref<brindlekit::BkText> perSongOffset;
  bool offsetChanged = false;

 private:
  void buildEntries();
  void useHudCamera();
  void changeOffset(int delta);
  void choose(const std::string& label);
  // START on a pad resumes, once it has been let go since the menu opened
  // (the press that paused may still be held).
  bool padStartResumes();
  static std::string offsetLine(double offset);

  bool padStartUpSinceOpen_ = false;
};

}  // namespace beatwick
