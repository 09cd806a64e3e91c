#pragma once
// The screen on which the player places the rating pop-up of play: a still
// mock-up of the stage with both singers and both receptor rows, and the
// rating picture, which the mouse picks up with a press and drags. Where it is dropped is saved
// ("changedHit", "changedHitX", "changedHitY"); R puts it back at its
// default place; back returns to the options menu.
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/text/BkText.h"
#include "source/shell/MusicBeatState.h"
#include "source/stage/Character.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

class GameplayCustomizeState : public MusicBeatState {
 public:
  GameplayCustomizeState();

  void update(double elapsed) override;
  void create() override;
  void beatHit() override;
  void generateStaticArrows(int player);

  double defaultX;
  double defaultY;
  rt::Ref<brindlekit::BkSprite> background;
  rt::Ref<brindlekit::BkSprite> curt;
  rt::Ref<brindlekit::BkSprite> front;
  rt::Ref<brindlekit::BkSprite> sick;
  rt::Ref<brindlekit::BkText> text;
  rt::Ref<brindlekit::BkSprite> blackBorder;
  rt::Ref<Zovrel> zov;
  rt::Ref<Character> tolp;
  rt::Ref<brindlekit::BkSprite> strumLine;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkSprite>> strumLineNotes;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkSprite>> playerStrums;
  rt::Ref<brindlekit::BkCamera> camHUD;

 private:
  void buildStage();
  void buildStrumLine();
  void buildHelpLine();
  // The mouse on the overlay camera the rating picture is drawn on.
  bool mouseOverRating() const;
  void placeRating(double x, double y, bool custom);

  bool dragging_ = false;
};

}  // namespace beatwick
