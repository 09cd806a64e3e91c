// The dialogue box against small atlases of known frame sizes: what each
// song's style builds and where, and a transcript of a dialogue run through
// the game's own step (opening, gating, portrait switches, skipping and the
// close).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "host/Assets.h"
#include "host/TempDir.h"
#include "source/cutscene/DialogueBox.h"
#include "source/shell/CoolUtil.h"
#include "source/shell/Paths.h"
#include "tests/brindlekit/input/RunningGameFixture.h"
#include "tests/host/VirtualPad.h"
#include "tests/runtime/FaultCases.h"
#include "tests/runtime/FuzzMutator.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick {
namespace {

using brindlekit::BkG;
using brindlekit::BkSprite;

struct Strip {
  std::string prefix;
  std::vector<int> numbers;
};

// Writes a Sparrow description of equal-sized frames and puts a picture for
// it in the graphic cache under the image's asset id.
class AtlasFixture {
 public:
  void atlas(const std::optional<std::string>& library, const std::string& key, int width, int height,
             const std::vector<Strip>& strips) {
    std::string xml = "<TextureAtlas imagePath=\"x.png\">\n";
    int column = 0;
    for (const Strip& strip : strips) {
      for (int number : strip.numbers) {
        char name[128];
        std::snprintf(name, sizeof name, "%s%04d", strip.prefix.c_str(), number);
        xml += "<SubTexture name=\"" + std::string(name) + "\" x=\"" + std::to_string(column * width) +
               "\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>\n";
        ++column;
      }
    }
    xml += "</TextureAtlas>\n";
    const std::string folder = library ? "assets/" + *library + "/" : "assets/";
    const std::string file = folder + "images/" + key + ".xml";
    dir.write(file, xml);
    texts[library.value_or("default")].push_back({file, host::AssetType::TEXT});
    image(Paths::image(key, library), column * width, height);
  }
  void image(const std::string& id, int width, int height) {
    BkG::bitmap->add(rt::make<display::BitmapData>(width, height, true, 0xFF808080u), false, id);
  }
  void registerLibraries() {
    for (const auto& [library, assets] : texts) test::registerTestLibrary(library, assets, dir.path().string());
  }

  test::ScratchDir dir;
  std::map<std::string, std::vector<test::TestAsset>> texts;
};

std::vector<int> range(int from, int to) {
  std::vector<int> numbers;
  for (int i = from; i <= to; ++i) numbers.push_back(i);
  return numbers;
}

class DialogueBoxTest : public brindlekit::test::RunningGameTest<brindlekit::BkState> {
 protected:
  void SetUp() override {
    brindlekit::test::RunningGameTest<brindlekit::BkState>::SetUp();
    host::Assets::reset();
    Paths::currentLevel.reset();
    startGame(1280, 720);
    // Pixel boxes 50 wide, pixel portraits 10 wide, edition portraits 100 wide.
    for (const char* key : {"kazzle/pixelUI/dialogueBox-pixel", "kazzle/pixelUI/dialogueBox-ostrelMad"}) {
      const std::string prefix = key == std::string("kazzle/pixelUI/dialogueBox-pixel") ? "Text Box Appear"
                                                                                         : "OSTREL ANGRY IMPACT SPEECH";
      art.atlas(std::nullopt, key, 50, 20, {{prefix, range(0, 5)}});
    }
    art.atlas(std::nullopt, "kazzle/pixelUI/dialogueBox-evil", 50, 20, {{"Pallix Textbox spawn", range(0, 11)}});
    art.atlas(std::nullopt, "kazzle/ostrelPortrait", 10, 12, {{"Ostrel Portrait Enter", range(0, 3)}});
    art.atlas(std::nullopt, "kazzle/zovPortrait", 10, 12, {{"Zovrel portrait enter", range(0, 3)}});
    art.atlas("pello", "dia/Dialogue_Box", 64, 16, {{"Dialogue Box open", range(0, 5)}, {"Dialogue Box", {26}}});
    art.atlas("pello", "dia/Pello_Portraits", 100, 80,
              {{"Portrait", range(1, 3)}, {"Portrait 1 fade", range(0, 3)}, {"Portrait 2 fade", range(0, 3)},
               {"Portrait 3 fade", range(0, 3)}});
    art.atlas("pello", "dia/zovPort", 90, 80,
              {{"zov port", range(1, 4)}, {"zov port 1 fade", range(0, 3)}, {"zov port 2 fade", range(0, 3)},
               {"zov port 3 fade", range(0, 3)}, {"zov port 4 fade", range(0, 3)}});
    art.image(Paths::image("kazzle/pixelUI/hand_textbox"), 30, 30);
    art.image(Paths::image("kazzle/pallixFaceForward"), 20, 20);
    art.registerLibraries();
  }
  void TearDown() override {
    DialogueBox::currentSong = [] { return std::string(); };
    host::Assets::reset();
    brindlekit::test::RunningGameTest<brindlekit::BkState>::TearDown();
  }

  rt::Ref<DialogueBox> build(const std::string& song, std::vector<std::string> lines) {
    DialogueBox::currentSong = [song] { return song; };
    auto box = rt::make<DialogueBox>(false, std::move(lines));
    box->finishThing = [this] { ++finished; };
    return box;
  }
  void runFor(double seconds) {
    const int frames = static_cast<int>(seconds * 1000 / 17 + 0.5);
    for (int i = 0; i < frames; ++i) frame();
  }
  // One frame with the key down (seen as just pressed in that frame's step).
  void press(int32_t key) {
    BkG::keys->updateKeyStates(key, true);
    frame();
    BkG::keys->updateKeyStates(key, false);
    frame();
  }
  double musicVolume() const { return BkG::sound->music ? BkG::sound->music->get_volume() : -1; }

  AtlasFixture art;
  int finished = 0;
};

TEST_F(DialogueBoxTest, EachStyleBuildsItsBoxPortraitsAndTextsInDrawingOrder) {
  struct Case {
    std::string song;
    double boxWidth, boxY;
    bool hand, face;
    double textX, textY;
    int textSize;
  };
  // Pixel boxes: int(50 × 5.4) = 270 wide at y 45. The edition box is set to
  // 200 wide first, so it is 1080 wide whatever its frames, at y 375.
  const std::vector<Case> cases = {
      {"pimsey", 270, 45, true, false, 240, 500, 32},   {"ostrel", 270, 45, true, false, 240, 500, 32},
      {"Dellow-Parrit", 1080, 375, false, false, 260, 420, 28}, {"jibbet-lomber", 1080, 375, false, false, 260, 420, 28},
      {"murroway", 1080, 375, false, false, 260, 420, 28}, {"skivven", 270, 45, true, true, 240, 500, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    auto box = build(c.song, {":zov1:line"});
    ASSERT_NE(box->style(), nullptr);
    EXPECT_DOUBLE_EQ(box->box->width, c.boxWidth);
    EXPECT_DOUBLE_EQ(box->box->y, c.boxY);
    EXPECT_DOUBLE_EQ(box->box->x, (1280 - c.boxWidth) / 2);
    EXPECT_EQ(box->box->animation->get_curAnim()->name, "normalOpen");
    EXPECT_EQ(box->handSelect != nullptr, c.hand);
    if (c.hand) {
      EXPECT_DOUBLE_EQ(box->handSelect->x, 1152);
      EXPECT_DOUBLE_EQ(box->handSelect->y, 648);
    }
    EXPECT_DOUBLE_EQ(box->swagDialogue->x, c.textX);
    EXPECT_DOUBLE_EQ(box->swagDialogue->y, c.textY);
    EXPECT_DOUBLE_EQ(box->dropText->x, c.textX + 2);
    EXPECT_DOUBLE_EQ(box->dropText->y, c.textY + 2);
    EXPECT_EQ(box->swagDialogue->get_size(), c.textSize);
    EXPECT_EQ(box->dropText->get_size(), c.textSize);
    EXPECT_EQ(box->swagDialogue->sounds.size(), 1u);
    // In the top right corner, 5 pixels from both edges.
    EXPECT_DOUBLE_EQ(box->skipText->x + box->skipText->get_width(), 1275);
    EXPECT_DOUBLE_EQ(box->skipText->y, 5);
    EXPECT_EQ(box->skipText->text, "Press SPACE to skip the dialogue.");
    // Pixel portrait: int(10 × 5.4) = 54 wide, centred; the right-hand
    // edition portraits follow it: int(54 × 6 × 0.25) = 81; the left-hand
    // ones scale their own 100 to 54.
    EXPECT_DOUBLE_EQ(box->portraitLeft->width, 54);
    EXPECT_DOUBLE_EQ(box->portraitLeft->x, (1280 - 54) / 2.0);
    EXPECT_NEAR(box->portraitRight_ZOV3->frameWidth * box->portraitRight_ZOV3->scale->x(), 81, 1e-9);
    EXPECT_NEAR(box->portraitLeft_Pello2->frameWidth * box->portraitLeft_Pello2->scale->x(), 54, 1e-9);
    EXPECT_DOUBLE_EQ(box->portraitLeft_Pello3->y, -145);
    EXPECT_DOUBLE_EQ(box->portraitRight_ZOV1->x, 750);

    std::vector<BkSprite*> expected = {box->bgFade.get()};
    if (c.face) expected.push_back(nullptr);  // the face, kept in no field
    for (BkSprite* p : {box->portraitLeft.get(), box->portraitRight.get(), box->portraitLeft_Pello1.get(),
                        box->portraitLeft_Pello2.get(), box->portraitLeft_Pello3.get(), box->portraitRight_ZOV1.get(),
                        box->portraitRight_ZOV2.get(), box->portraitRight_ZOV3.get(), box->portraitRight_ZOV4.get(),
                        box->box.get()}) {
      expected.push_back(p);
      EXPECT_FALSE(p != box->box.get() && p->visible);
    }
    if (c.hand) expected.push_back(box->handSelect.get());
    for (BkSprite* p : {static_cast<BkSprite*>(box->dropText.get()), static_cast<BkSprite*>(box->swagDialogue.get()),
                        static_cast<BkSprite*>(box->skipText.get())}) {
      expected.push_back(p);
    }
    ASSERT_EQ(box->group->length, static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      if (expected[i]) {
        EXPECT_EQ((*box->group->members)[i].get(), expected[i]) << "member " << i;
      }
    }
    if (c.face) {
      auto* face = static_cast<BkSprite*>((*box->group->members)[1].get());
      EXPECT_DOUBLE_EQ(face->frameWidth * face->scale->x(), 120);
    }
  }
}

TEST_F(DialogueBoxTest, ASongWithoutStyleHoldsOnlyTheBackground) {
  auto box = build("wobbet", {"one", "two"});
  EXPECT_EQ(box->style(), nullptr);
  EXPECT_EQ(box->group->length, 1);
  EXPECT_EQ(box->bgFade->width, 1664);
  EXPECT_EQ(box->bgFade->height, 936);
  EXPECT_EQ(box->dialogueList.size(), 2u);
  EXPECT_EQ(box->skipText, nullptr);
}

TEST_F(DialogueBoxTest, ThePlayGetsABoxOnlyForASongWithAStyle) {
  DialogueBox::currentSong = [] { return std::string("wobbet"); };
  EXPECT_EQ(DialogueBox::forCurrentSong({"duv:hello"}, [this] { ++finished; }), nullptr);

  DialogueBox::currentSong = [] { return std::string("Pimsey"); };
  auto box = DialogueBox::forCurrentSong({":tolp:hello"}, [this] { ++finished; });
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->style(), nullptr);
  ASSERT_TRUE(box->finishThing);
  box->finishThing();
  EXPECT_EQ(finished, 1);
}

TEST_F(DialogueBoxTest, DialogueMusicFadesInOnlyForItsTwoSongsAndTheBackgroundStopsAtSevenTenths) {
  BkG::sound->playMusic("assets/music/other.ogg", 0.5);
  auto plain = build("murroway", {":zov1:a"});
  EXPECT_DOUBLE_EQ(musicVolume(), 0.5);
  auto box = build("skivven", {":zov1:a"});
  EXPECT_DOUBLE_EQ(musicVolume(), 0);
  runFor(1.1);
  EXPECT_NEAR(musicVolume(), 0.8, 1e-9);
  // 0.14 every 0.83 s, five times: 0.7 after 4.15 s, never above.
  EXPECT_NEAR(box->bgFade->alpha, 0.14, 1e-9);
  runFor(3.2);
  EXPECT_NEAR(box->bgFade->alpha, 0.7, 1e-9);
  runFor(1);
  EXPECT_NEAR(box->bgFade->alpha, 0.7, 1e-9);
}

// Lines as the play session hands them over, with speakers that switch the
// edition portraits.
TEST_F(DialogueBoxTest, TranscriptOfADialogueFromOpeningToClose) {
  auto box = build("dellow-parrit",
                   {":tolp1:Hello there: friend", "  no speaker here  ", ":zov2:Yo", ":zov2:Again", ":tolp2:Bye"});
  watcher->add(box);
  auto visible = [&] {
    std::string shown;
    for (BkSprite* p : {box->portraitLeft_Pello1.get(), box->portraitLeft_Pello2.get(), box->portraitLeft_Pello3.get(),
                        box->portraitRight_ZOV1.get(), box->portraitRight_ZOV2.get(), box->portraitRight_ZOV3.get(),
                        box->portraitRight_ZOV4.get()}) {
      shown += p->visible ? '1' : '0';
    }
    return shown;
  };

  // Opening: six frames at 24 per second; the first line starts after it.
  frame();
  EXPECT_FALSE(box->dialogueOpened);
  runFor(0.3);
  ASSERT_TRUE(box->dialogueStarted);
  EXPECT_EQ(box->box->animation->get_curAnim()->name, "normal");
  EXPECT_EQ(box->curCharacter, "tolp1");
  EXPECT_EQ(box->dialogueList[0], "Hello there: friend");
  EXPECT_EQ(box->swagDialogue->_finalText, "Hello there: friend");
  EXPECT_EQ(visible(), "1000000");

  // Too early: keys are ignored until 0.5 s after the box was built.
  press(brindlekit::BkKey::A);
  EXPECT_EQ(box->dialogueList.size(), 5u);
  runFor(0.2);
  press(brindlekit::BkKey::A);
  ASSERT_EQ(box->dialogueList.size(), 4u);
  EXPECT_EQ(box->curCharacter, std::nullopt);
  EXPECT_EQ(box->dialogueList[0], "no speaker here");
  EXPECT_EQ(visible(), "1000000");
  // Locked again for 0.15 s after an advance.
  press(brindlekit::BkKey::A);
  EXPECT_EQ(box->dialogueList.size(), 4u);

  runFor(0.2);
  press(brindlekit::BkKey::A);
  EXPECT_EQ(box->curCharacter, "zov2");
  EXPECT_EQ(box->portraitLeft_Pello1->animation->get_curAnim()->name, "fade");
  EXPECT_EQ(visible(), "1000100");
  runFor(0.2);
  press(brindlekit::BkKey::A);  // the same speaker again: nothing switches
  EXPECT_EQ(box->dialogueList[0], "Again");
  runFor(0.2);
  EXPECT_EQ(visible(), "0000100");
  press(brindlekit::BkKey::A);  // within 0.4 s of the last switch's fade
  EXPECT_EQ(box->dialogueList[0], "Bye");
  EXPECT_EQ(visible(), "0100100");
  runFor(0.5);
  // The hide pending from the first switch left the new speaker alone.
  EXPECT_EQ(visible(), "0100000");

  // The last line stays until a key closes the dialogue.
  runFor(0.2);
  press(brindlekit::BkKey::A);
  EXPECT_TRUE(box->isEnding);
  EXPECT_EQ(box->dialogueList.size(), 1u);
  runFor(1.1);
  EXPECT_NEAR(box->box->alpha, 0, 1e-9);
  EXPECT_NEAR(box->swagDialogue->alpha, 0, 1e-9);
  EXPECT_DOUBLE_EQ(box->skipText->alpha, 1);
  EXPECT_EQ(finished, 0);
  runFor(0.2);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(box->alive);
  // The background's fade-in had steps left; they do not run on a dead box.
  const double background = box->bgFade->alpha;
  runFor(4);
  EXPECT_DOUBLE_EQ(box->bgFade->alpha, background);
  EXPECT_EQ(finished, 1);
}

TEST_F(DialogueBoxTest, SpaceClosesWhileTypingWithoutAdvancing) {
  auto box = build("ostrel", {":zov1:first line", ":zov1:second line"});
  box->finishThing = nullptr;  // a box without a finishing call still closes
  watcher->add(box);
  runFor(0.6);
  ASSERT_TRUE(box->dialogueStarted);
  press(brindlekit::BkKey::SPACE);
  EXPECT_TRUE(box->isEnding);
  EXPECT_EQ(box->dialogueList.size(), 2u);
  EXPECT_EQ(box->dialogueList[0], "first line");
  runFor(1.3);
  EXPECT_FALSE(box->alive);
}

// A player with a pad alone reads a story: A advances line by line and
// closes the dialogue after the last one, START skips it all at once.
TEST_F(DialogueBoxTest, APadsAAdvancesAndItsStartSkips) {
  hosttest::VirtualPad pad("Xbox 360 Controller");
  ASSERT_TRUE(pad.attached());
  frame();
  ASSERT_EQ(BkG::gamepads->get_numActiveGamepads(), 1);
  auto padPress = [&](int button) {
    pad.setButton(button, true);
    frame();
    pad.setButton(button, false);
    frame();
  };

  auto box = build("dellow-parrit", {":zov1:first", ":zov2:second", ":zov1:third"});
  watcher->add(box);
  runFor(0.6);
  ASSERT_TRUE(box->dialogueStarted);
  padPress(hosttest::pad::A);
  EXPECT_EQ(box->dialogueList[0], "second");
  runFor(0.2);
  padPress(hosttest::pad::A);
  EXPECT_EQ(box->dialogueList[0], "third");
  padPress(hosttest::pad::B);  // not the accept button
  runFor(0.2);
  EXPECT_EQ(box->dialogueList[0], "third");
  padPress(hosttest::pad::A);  // after the last line: the dialogue closes
  EXPECT_TRUE(box->isEnding);
  runFor(1.3);
  EXPECT_EQ(finished, 1);

  auto skipped = build("dellow-parrit", {":zov1:first", ":zov2:second", ":zov1:third"});
  watcher->add(skipped);
  runFor(0.6);
  ASSERT_TRUE(skipped->dialogueStarted);
  padPress(hosttest::pad::START);
  EXPECT_TRUE(skipped->isEnding);
  EXPECT_EQ(skipped->dialogueList[0], "first") << "a skip advances no line";
  runFor(1.3);
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(skipped->alive);
}

TEST_F(DialogueBoxTest, AnEmptyListClosesAtOnceAndCallsTheHostOnce) {
  auto box = build("murroway", {});
  watcher->add(box);
  frame();
  EXPECT_TRUE(box->isEnding);
  runFor(1.3);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(box->alive);
}

TEST_F(DialogueBoxTest, TimersOfABoxThatIsGoneDoNothing) {
  auto box = build("ostrel", {":zov1:a"});
  const rt::Ref<BkSprite> background = box->bgFade;
  box = nullptr;
  runFor(1.0);  // the lock timer and the first background step come due
  EXPECT_DOUBLE_EQ(background->alpha, 0);
}

// The typed text's breaks: only spaces become breaks, and the field shows the
// text in as many lines as it would without them.
void expectBreaksOnlyWhereItWraps(DialogueBox& box, const std::string& line) {
  const std::string& typed = box.swagDialogue->_finalText;
  std::string unbroken = typed;
  std::replace(unbroken.begin(), unbroken.end(), '\n', ' ');
  EXPECT_EQ(unbroken, line);
  const std::string shown = box.swagDialogue->text;
  box.swagDialogue->set_text(line);
  const int lines = box.swagDialogue->textField->numLines();
  box.swagDialogue->set_text(typed);
  EXPECT_EQ(box.swagDialogue->textField->numLines(), lines);
  box.swagDialogue->set_text(shown);
}

TEST_F(DialogueBoxTest, LongLinesAreLaidOutWithBreaksOnlyWhereTheyWrap) {
  // Once 15 s of layout, growing with the square of the line's length.
  const std::vector<std::string> faultLines = CoolUtil::coolStringFile(faulttest::text("dialogue-long-line.txt"));
  ASSERT_EQ(faultLines.size(), 1u);
  std::string words;
  for (int i = 0; words.size() < 60000; ++i) words += (i % 7 ? "word " : "longerword ");
  words.pop_back();
  struct Case {
    const char* what;
    std::string line;
    std::string text;  // as the box types it, before the breaks
  };
  const Case cases[] = {
      {"a line of 4,000 spaces", faultLines[0], "Hi" + std::string(4000, ' ') + "end"},
      {"60 kB of words", ":zov1:" + words, words},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = build("ostrel", {c.line});
    watcher->add(box);
    runFor(0.6);
    ASSERT_TRUE(box->dialogueStarted);
    expectBreaksOnlyWhereItWraps(*box, c.text);
    EXPECT_NE(box->swagDialogue->_finalText.find('\n'), std::string::npos) << "the line wraps";
    box->kill();
  }
}

// Seeded mutations of a dialogue file, read as the play reads it and shown
// by the box: every line opens, types and closes without an error.
TEST_F(DialogueBoxTest, MutatedDialogueFilesAreShownToTheEnd) {
  const std::string file = ":ostrel:Hi there: friend\n:zov1:Yo\n  no speaker here  \n:ostrelMad:Bye\n";
  fuzztest::Mutator mutator(0x5eed45);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE("input " + std::to_string(i));
    finished = 0;
    const std::vector<std::string> lines = CoolUtil::coolStringFile(mutator.mutate(file));
    auto box = build(i % 2 ? "ostrel" : "dellow-parrit", lines);
    watcher->add(box);
    runFor(0.6);
    for (size_t line = 0; line < lines.size() + 1 && !box->isEnding; ++line) {
      press(brindlekit::BkKey::A);
      runFor(0.2);
    }
    runFor(1.5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(box->alive);
  }
}

}  // namespace
}  // namespace beatwick
