#pragma once
// A singer on the stage: a sprite built from a roster id (CharacterRoster),
// with the row's atlas, animations and per-animation draw offsets. It plays
// named poses on request, dances on the beats it is told about and, left in a
// sing pose, goes back to its dance after a few steps of the music clock.
//
// An id without a roster row (or whose atlas cannot be read) gives a character
// without frames or animations: it still exists, moves and updates, ignores
// animation requests and is drawn as the engine's default picture.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "brindlekit/BkSprite.h"

namespace beatwick {

struct CharacterRow;

class Character : public brindlekit::BkSprite {
 public:
  using Offsets = std::map<std::string, std::array<double, 2>, std::less<>>;

  static constexpr const char* kDefaultId = "zov";

  Character(double x, double y, std::optional<std::string> character = std::nullopt,
            std::optional<bool> isPlayer = std::nullopt);
  // Makes the fields and methods reachable by name (scripts address characters
  // that way). Reading `animOffsets` by name gives a copy as a map of [x, y].
  static void registerClass();
  // The image asset id of the atlas a character of that roster id is cut
  // from; nothing for an id without a row.
  static std::optional<std::string> atlasImageOf(const std::string& id);

  void construct() override;
  void update(double elapsed) override;

  void playAnim(std::string_view animName, bool force = false, bool reversed = false, int32_t frame = 0);
  void dance();
  void addOffset(std::string_view name, double x = 0, double y = 0);

  // The current animation's name, or null when none is playing.
  const std::string* currentAnimName() const;
  bool currentAnimStartsWith(std::string_view prefix) const;
  bool currentAnimEndsWith(std::string_view suffix) const;
  bool currentAnimFinished() const;

  // How many steps of the music clock a sing pose is held before dancing again.
  double singHoldSteps() const;

  Offsets animOffsets;
  bool debugMode = false;
  bool isPlayer = false;
  std::string curCharacter;
  double holdTimer = 0;
  bool danced = false;

 private:
  void applyRow(const CharacterRow& row);
  bool loadAtlas(const CharacterRow& row);
  void addAnimations(const CharacterRow& row);
  void runClosingSteps(const CharacterRow& row);
  void pixelScale(double factor);
  void faceThePlayersSide();
  void exchangeFrames(std::string_view first, std::string_view second);
  bool dancesTwoStep() const;
  bool hasHairRule() const;
};

}  // namespace beatwick
