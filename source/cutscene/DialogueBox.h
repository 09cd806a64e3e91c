#pragma once
// The dialogue before a story song: a speech box in the song's style,
// speaker portraits, a background that fades in, a typed line with a drop
// shadow and a hint line. Once its host adds it, it opens, types the lines
// one by one (a key or the pad's A advances, SPACE or the pad's START skips
// them all), switches the portraits
// by speaker, fades out and calls `finishThing` once.
//
// A song without a style gets a box holding only the background and its
// timers; hosts build boxes only for songs with a style (DialogueStyle::of).
// Timers the box starts do nothing once the box is dead or gone.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/text/BkTypeText.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/text/BkText.h"
#include "runtime/Weak.h"
#include "source/cutscene/DialogueStyle.h"

namespace beatwick {

class DialogueBox : public brindlekit::BkSpriteGroup {
 public:
  // The scale of pixel-art pictures.
  static constexpr double daPixelZoom = 6;
  // The current song's name as the play session names it (the style is
  // chosen by its lower-cased form).
  static std::function<std::string()> currentSong;

  // `talkingRight` is not used. The lines are ":speaker:text" strings.
  DialogueBox(bool talkingRight = true, std::vector<std::string> dialogueList = {});
  // The box for the current song's story intro, with `onFinish` as its
  // finishing call; none for a song without a dialogue style, so a box is
  // only built when it will be shown.
  static rt::Ref<DialogueBox> forCurrentSong(std::vector<std::string> lines, std::function<void()> onFinish);
  void construct() override;
  void update(double elapsed) override;

  rt::Ref<brindlekit::BkSprite> box;
  rt::Ref<brindlekit::BkSprite> bgFade;
  rt::Ref<brindlekit::BkSprite> portraitLeft;
  rt::Ref<brindlekit::BkSprite> portraitRight;
  rt::Ref<brindlekit::BkSprite> portraitLeft_Pello1;
  rt::Ref<brindlekit::BkSprite> portraitLeft_Pello2;
  rt::Ref<brindlekit::BkSprite> portraitLeft_Pello3;
  rt::Ref<brindlekit::BkSprite> portraitRight_ZOV1;
  rt::Ref<brindlekit::BkSprite> portraitRight_ZOV2;
  rt::Ref<brindlekit::BkSprite> portraitRight_ZOV3;
  rt::Ref<brindlekit::BkSprite> portraitRight_ZOV4;
  rt::Ref<brindlekit::BkSprite> handSelect;
  rt::Ref<brindlekit::BkText> dropText;
  rt::Ref<brindlekit::BkTypeText> swagDialogue;
  rt::Ref<brindlekit::BkText> skipText;

  // The remaining lines; element 0 is the current one.
  std::vector<std::string> dialogueList;
  // The current line's speaker; no value for a line without one.
  std::optional<std::string> curCharacter = "";
  // Called once when the box has closed (when set).
  std::function<void()> finishThing;
  bool canAdvance = false;
  bool dialogueOpened = false;
  bool dialogueStarted = false;
  bool isEnding = false;

  // The song this box was built for (lower-cased) and its style, if any.
  const std::string& song() const { return song_; }
  const DialogueStyle* style() const { return style_; }

  void startDialogue();
  void cleanDialog();
  // One flag per edition portrait (the three left ones, then the four right
  // ones): true fades that portrait and hides it 0.4 s later.
  void faceFadingAll(bool left1, bool left2, bool left3, bool right1, bool right2, bool right3, bool right4);
  void endDialogue();

 private:
  void buildBox();
  void buildPortraits();
  void buildTexts();
  rt::Ref<brindlekit::BkSprite> portrait(double x, double y, const std::string& atlas,
                                         const std::optional<std::string>& library, const std::string& fadePrefix,
                                         const std::string& enterPrefix, int enterIndex);
  void startMusic();
  std::array<brindlekit::BkSprite*, 7> editionPortraits() const;
  void switchSpeaker();
  // Runs `action` after `seconds`, `loops` times, while the box lives.
  void after(double seconds, int loops, std::function<void(DialogueBox&)> action);
  void finish();

  bool talkingRight_;
  std::vector<std::string> lines_;
  std::string song_;
  const DialogueStyle* style_ = nullptr;
  // Counts portrait switches; each edition portrait remembers the count at
  // which it was last shown, so a hide pending from before leaves it alone.
  int switches_ = 0;
  std::array<int, 7> shownAt_ = {};
  bool finished_ = false;
};

}  // namespace beatwick
