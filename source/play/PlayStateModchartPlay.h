#pragma once
// The running play state as the modchart bridge sees it, and the opener the
// play state calls at countdown start. The bridge is closed when the play
// state is destroyed, so the raw pointer never outlives it.
#include "source/modchart/ModchartPlay.h"
#include "source/play/PlayModchart.h"

namespace beatwick {

class PlayState;

class PlayStateModchartPlay : public ModchartPlay {
 public:
  explicit PlayStateModchartPlay(PlayState& play) : play_(&play) {}

  // A bridge for PlayState::instance running its song's script; null without a play.
  static rt::Ref<PlayModchart> open();

  rt::Dynamic self() override;
  std::string songName() override;
  std::string songFolder() override;
  double chartSpeed() override;
  int32_t storyDifficulty() override;
  int32_t storyWeek() override;
  brindlekit::BkCamera* camHUD() override;
  double health() override;
  void setHealth(double value) override;
  brindlekit::BkSprite* strumLine() override;
  int32_t receptorCount() override;
  brindlekit::BkSprite* receptor(int32_t index) override;
  int32_t playerReceptorCount() override;
  brindlekit::BkSprite* playerReceptor(int32_t index) override;
  int32_t noteCount() override;
  brindlekit::BkSprite* note(int32_t index) override;
  NoteFacts noteFacts(brindlekit::BkSprite& note) override;
  void markModifiedByLua(brindlekit::BkSprite& note) override;
  rt::Ref<brindlekit::BkSprite> character(Role role) override;
  rt::Ref<brindlekit::BkSprite> makeCharacter(Role role, double x, double y, const std::string& id) override;
  void setCharacter(Role role, const rt::Ref<brindlekit::BkSprite>& character) override;
  brindlekit::BkSprite* icon(Role role) override;
  void showFailure(const std::string& what, const std::string& reason) override;
  void addObject(const rt::Ref<brindlekit::BkBasic>& object) override;
  void removeObject(const rt::Ref<brindlekit::BkBasic>& object) override;

 private:
  PlayState* play_;
};

}  // namespace beatwick
