#pragma once
// What a modchart reaches of the running play: its cameras, health, receptor
// line, receptors, notes, characters and health icons, and the play object
// itself for fields read by name. The play state implements it; the bridge and
// the modchart functions look everything up through it on every call and keep
// nothing, so a character the script replaced is the one found next time.
#include <cstdint>
#include <string>

#include "brindlekit/BkBasic.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkSprite.h"
#include "runtime/Dynamic.h"

namespace beatwick {

class ModchartPlay {
 public:
  enum class Role { Player, Opponent, Partner };

  // What the note functions read of one note.
  struct NoteFacts {
    double strumTime = 0;
    bool mustPress = false;
    int32_t noteData = 0;
    bool isSustainNote = false;
    // The note created before it; the note itself when it has none.
    brindlekit::BkSprite* prevNote = nullptr;
  };

  virtual ~ModchartPlay() = default;

  // The play object, for its fields read by name.
  virtual rt::Dynamic self() = 0;
  // The chart's song name as written, and the folder of its script and images.
  virtual std::string songName() = 0;
  virtual std::string songFolder() = 0;
  virtual double chartSpeed() = 0;
  virtual int32_t storyDifficulty() = 0;
  virtual int32_t storyWeek() = 0;

  virtual brindlekit::BkCamera* camHUD() = 0;
  virtual double health() = 0;
  virtual void setHealth(double value) = 0;
  virtual brindlekit::BkSprite* strumLine() = 0;

  // All receptors: the opponent's four, then the player's four.
  virtual int32_t receptorCount() = 0;
  virtual brindlekit::BkSprite* receptor(int32_t index) = 0;
  virtual int32_t playerReceptorCount() = 0;
  virtual brindlekit::BkSprite* playerReceptor(int32_t index) = 0;

  // The notes on screen in group order; null outside 0 .. noteCount() - 1.
  virtual int32_t noteCount() = 0;
  virtual brindlekit::BkSprite* note(int32_t index) = 0;
  virtual NoteFacts noteFacts(brindlekit::BkSprite& note) = 0;
  // From now on the play leaves the note's placement to the script.
  virtual void markModifiedByLua(brindlekit::BkSprite& note) = 0;

  virtual rt::Ref<brindlekit::BkSprite> character(Role role) = 0;
  // A new character of the role's kind with the roster id, not yet on screen.
  virtual rt::Ref<brindlekit::BkSprite> makeCharacter(Role role, double x, double y, const std::string& id) = 0;
  virtual void setCharacter(Role role, const rt::Ref<brindlekit::BkSprite>& character) = 0;
  // The health icon of the player or the opponent.
  virtual brindlekit::BkSprite* icon(Role role) = 0;

  // Shows a failure of the script to the player ("<what>: <reason>"); the
  // play shows the first of a song for a few seconds and drops the rest.
  virtual void showFailure(const std::string& what, const std::string& reason) = 0;

  // Into the first empty member slot, else at the end; an existing member stays.
  virtual void addObject(const rt::Ref<brindlekit::BkBasic>& object) = 0;
  // Empties the object's member slot; the other members keep their places.
  virtual void removeObject(const rt::Ref<brindlekit::BkBasic>& object) = 0;
};

}  // namespace beatwick
