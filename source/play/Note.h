#pragma once
// One chart note or one piece of a sustain trail. It knows its time, lane,
// owner and the note created before it, takes its skin from the chart's note
// style, and each frame works out from the music clock whether the player can
// hit it, whether it has passed, or (for the opponent) whether it has played.
#include <cstdint>
#include <functional>
#include <string>

#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkRect.h"

namespace beatwick {

class Note : public brindlekit::BkSprite {
 public:
  static constexpr double swagWidth = 160 * 0.7;
  static constexpr int32_t PURP_NOTE = 0;
  static constexpr int32_t BLUE_NOTE = 1;
  static constexpr int32_t GREEN_NOTE = 2;
  static constexpr int32_t RED_NOTE = 3;

  // Colour words of the lanes, as the animation names use them.
  static const char* colorOf(int32_t lane);

  Note(double strumTime, int32_t noteData, rt::Ref<Note> prevNote = nullptr, bool sustainNote = false);
  ~Note() override;
  void construct() override;
  void update(double elapsed) override;
  void destroy() override;

  static void registerClass();

  // The note before this one; the note itself when it was made without one.
  Note* previous() { return prevNote ? prevNote.get() : this; }
  // The lane's head, trail-piece and trail-end animations.
  void playHead();

  // Recomputes canBeHit / tooLate / wasGoodHit from the clock.
  void updateHitState();

  double strumTime = 0;
  bool mustPress = false;
  int32_t noteData = 0;
  bool canBeHit = false;
  bool tooLate = false;
  bool wasGoodHit = false;
  // Null stands for "the note itself" (a reference to itself would never be freed).
  rt::Ref<Note> prevNote;
  bool modifiedByLua = false;
  double sustainLength = 0;
  bool isSustainNote = false;
  double noteScore = 1;
  std::string rating = "shit";

  // The clip rectangle the scrolling reuses for this piece every frame.
  rt::Ref<brindlekit::BkRect> clipArea;

 private:
  void loadSkin();
  // Gives the note the animation list its frames share, made by `findAnimations` for the first note.
  void shareSkinAnimations(const std::function<void()>& findAnimations);
  void becomeTrailPiece();
  bool lanePlayable() const { return noteData >= 0 && noteData <= 3; }
};

}  // namespace beatwick
