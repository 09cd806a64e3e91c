/*
 * Sets up one play of a song and tears it down again. The set-up clears the counts left in the
 * statics, makes the cameras, then adds stage, characters, receptors, notes and HUD, and ends by
 * choosing an opening that leads to the countdown. Its order matters, because later steps use what
 * earlier ones stored in fields and statics without checking it. Tearing down closes the script
 * first, then destroys both the members and the sprites the play holds outside its member list.
 */
#include "source/play/PlayState.h"

#include <algorithm>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkTypedGroupBase.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Std.h"
#include "source/modchart/ModchartState.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/tweens/BkTween.h"
#include "host/Assets.h"
#include "runtime/AnonObject.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/stage/Character.h"
#include "source/song/Conductor.h"
#include "source/shell/CoolUtil.h"
#include "source/online/DiscordClient.h"
#include "source/stage/HealthIcon.h"
#include "source/shell/HelperFunctions.h"
#include "source/shell/Main.h"
#include "source/play/Note.h"
#include "source/shell/Paths.h"
#include "source/play/PlayHud.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayStage.h"
#include "source/song/Ratings.h"
#include "source/settings/SaveValue.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

PlayState* PlayState::instance = nullptr;
std::string PlayState::curStage;
rt::Ref<Song> PlayState::SONG;
bool PlayState::isStoryMode = false;
int32_t PlayState::storyWeek = 0;
std::vector<std::string> PlayState::storyPlaylist;
// An index into the names Easy, Normal and Hard in create, so the start-up value is Normal.
int32_t PlayState::storyDifficulty = 1;
int32_t PlayState::weekSong = 0;
int32_t PlayState::shits = 0;
int32_t PlayState::bads = 0;
int32_t PlayState::goods = 0;
int32_t PlayState::sicks = 0;
rt::Ref<BkSprite> PlayState::songPosBG;
rt::Ref<brindlekit::BkBar> PlayState::songPosBar;
rt::Ref<Replay> PlayState::rep;
bool PlayState::loadRep = false;
std::array<bool, 4> PlayState::noteBools = {false, false, false, false};
rt::Ref<Character> PlayState::tolp;
rt::Ref<Character> PlayState::duv;
rt::Ref<Zovrel> PlayState::zovrel;
// Hands a camera target over to the next play; createCamera takes it and clears it.
rt::Ref<brindlekit::BkObject> PlayState::prevCamFollow;
rt::Ref<PlayState::SpriteGroup> PlayState::strumLineNotes;
rt::Ref<PlayState::SpriteGroup> PlayState::playerStrums;
rt::Ref<PlayState::SpriteGroup> PlayState::cpuStrums;
int32_t PlayState::misses = 0;
bool PlayState::offsetTesting = false;
int32_t PlayState::campaignScore = 0;
bool PlayState::theFunne = true;
int32_t PlayState::repPresses = 0;
int32_t PlayState::repReleases = 0;
double PlayState::timeCurrently = 0;
double PlayState::timeCurrentlyR = 0;
double PlayState::songOffset = 0;
rt::Ref<PlayModchart> PlayState::luaModchart;
double PlayState::songRate = 1.5;
int32_t PlayState::weekMedalId = 0;
// Empty unless a replay's settings stand in the save in place of the player's own.
std::optional<std::array<rt::Dynamic, 3>> PlayState::playerOwnSettings;

void PlayState::initStatics() {
  instance = nullptr;
  curStage.clear();
  SONG = nullptr;
  isStoryMode = false;
  storyWeek = 0;
  storyPlaylist.clear();
  storyDifficulty = 1;
  weekSong = 0;
  shits = bads = goods = sicks = 0;
  songPosBG = nullptr;
  songPosBar = nullptr;
  rep = nullptr;
  loadRep = false;
  noteBools = {false, false, false, false};
  tolp = nullptr;
  duv = nullptr;
  zovrel = nullptr;
  prevCamFollow = nullptr;
  strumLineNotes = nullptr;
  playerStrums = nullptr;
  cpuStrums = nullptr;
  misses = 0;
  offsetTesting = false;
  campaignScore = 0;
  theFunne = true;
  repPresses = repReleases = 0;
  timeCurrently = timeCurrentlyR = 0;
  songOffset = 0;
  luaModchart = nullptr;
  songRate = 1.5;
  // The snapshot is dropped here without being written back to the save; restorePlayerSettings is
  // what writes it back.
  playerOwnSettings.reset();
}

PlayState::PlayState(rt::Ref<brindlekit::TransitionData> transIn, rt::Ref<brindlekit::TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)), wiggleShit(rt::make<WiggleEffect>()) {
  // A restart (BkG::resetState) makes a new play by its registered class.
  registerClass();
}

void PlayState::addObject(const rt::Ref<brindlekit::BkBasic>& object) { add(object); }

void PlayState::removeObject(const rt::Ref<brindlekit::BkBasic>& object) { remove(object); }

// Spaces become dashes and letters lower case before the two exceptions are looked up, so "Tolp
// Battle" turns into "tolp-battle" and then "tolpbattle". Other names keep their dashes.
std::string PlayState::songFolderName(const std::string& song) {
  std::string folder = rt::StringTools::replace(song, " ", "-");
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char holds for non-ASCII bytes on many platforms.
  std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return std::tolower(c); });
  if (folder == "tolp-battle") return "tolpbattle";
  if (folder == "sorvel-nice") return "sorvel";
  return folder;
}

// The sick count is left out, so the rank and the texts built from this see misses and the three
// weaker ratings.
JudgementCounts PlayState::judgementCounts() {
  return JudgementCounts{misses, shits, bads, goods};
}

// Gives a text such as "Freeplay Wobbet (Hard) " followed by the letter rank. The reference points
// at the play's own buffer, so the next call overwrites the text a caller still holds.
const std::string& PlayState::presenceDetails() {
  presenceDetails_.assign(detailsText).append(" ");
  if (SONG) presenceDetails_.append(SONG->song);
  presenceDetails_.append(" (").append(storyDifficultyText).append(") ");
  presenceDetails_.append(Ratings::GenerateLetterRank(accuracy, judgementCounts()));
  return presenceDetails_;
}

const std::string& PlayState::presenceState() {
  presenceState_.assign("\nAcc: ").append(rt::Std::string(HelperFunctions::truncateFloat(accuracy, 2)));
  presenceState_.append("% | Score: ").append(std::to_string(songScore));
  presenceState_.append(" | Misses: ").append(std::to_string(misses));
  return presenceState_;
}

void PlayState::reportPresence(std::string_view details, std::string_view state) {
  DiscordClient::changePresence(details, state, iconRPC);
}

void PlayState::reportTimedPresence(std::string_view state) {
  // The last argument is the time left: a length of 120000 at position 30000 gives 90000. Before
  // the song starts the position is negative, so the lead-in is counted too.
  DiscordClient::changePresence(presenceDetails(), state, iconRPC, true, songLength - Conductor::songPosition);
}

void PlayState::create() {
  registerClass();
  instance = this;
  if (BkG::sound && BkG::sound->music) BkG::sound->music->stop();
  // These counts are statics and outlive a play, so each set-up clears them. campaignScore is left
  // alone here because it belongs to the whole story week.
  sicks = bads = shits = goods = misses = 0;
  repPresses = repReleases = 0;
  // Read early for the steps below; a replay changes the save later, and applyReplaySettings then
  // reads the settings again.
  settings_ = PlaySettings::read();

  if (!SONG) SONG = Song::loadFromJson("wobbet", "wobbet");
  const std::string folder = songFolderName(SONG->song);

  const std::string modchartPath = Paths::getPath("data/" + folder + "/modchart.lua", host::AssetType::TEXT);
  executeModchart = host::Assets::exists(modchartPath, host::AssetType::TEXT);
  RT_TRACE("Mod chart: " + std::string(executeModchart ? "true" : "false") + " - " + modchartPath);

  static const char* const kDifficulties[] = {"Easy", "Normal", "Hard"};
  // A difficulty outside 0 to 2 gives an empty name rather than reading past the table.
  storyDifficultyText = storyDifficulty >= 0 && storyDifficulty <= 2 ? kDifficulties[storyDifficulty] : "";
  const std::string opponent = SONG->player2.value_or("");
  // Variants of a character share the icon of the plain one; an opponent not listed here uses its
  // own id.
  iconRPC = opponent == "ostrel-angry"        ? "ostrel"
            : opponent == "grumlet-christmas" ? "grumlet"
            : opponent == "tibba-car"         ? "tibba"
                                              : opponent;
  detailsText = isStoryMode ? "Story Mode: Week " + std::to_string(storyWeek) : "Freeplay";
  detailsPausedText = "Paused - " + detailsText;
  // Room for the texts at their longest, so the steps that send them never grow them.
  presenceDetails_.reserve(DiscordPresence::kTextRoom);
  presenceState_.reserve(DiscordPresence::kTextRoom);
  reportPresence(presenceDetails(), presenceState());

  camGame = rt::make<brindlekit::BkCamera>();
  camHUD = rt::make<brindlekit::BkCamera>();
  // Clearing the top byte makes the background fully transparent, so the HUD camera does not cover
  // the game camera beneath it.
  camHUD->bgColor &= 0x00FFFFFFu;
  BkG::cameras->reset(camGame);
  BkG::cameras->add(camHUD);
  // Objects without cameras of their own are drawn by the game camera alone, which is why
  // giveHudCameras has to assign the HUD's pieces one by one.
  brindlekit::BkCamera::defaultCameras = std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{camGame});
  persistentUpdate = true;
  persistentDraw = true;

  // The tempo is set before the characters are made, because createCharacters may call tweenCamIn,
  // which takes its duration from the Conductor.
  Conductor::mapBPMChanges(*SONG);
  Conductor::changeBPM(SONG->bpm);
  RT_TRACE("INFORMATION ABOUT WHAT U PLAYIN WIT:\nFRAMES: " + std::to_string(Conductor::safeFrames) +
           "\nZONE: " + rt::Std::string(Conductor::safeZoneOffset) + "\nTS: " + rt::Std::string(Conductor::timeScale) +
           "\nBotPlay : " + (settings_.botplay ? "true" : "false"));

  chooseDialogue(folder);
  PlayStage::build(*this, SONG->stage);

  // One point shared by two steps: createCharacters writes the opening view into it and
  // createCamera reads it after the notes are made.
  auto camPos = rt::make<brindlekit::BkPoint>(0, 0);
  createCharacters(camPos);
  // This must come before the strum line is placed and the notes are generated, so that both
  // follow the replay's settings. It reads rep without a check, so loadRep may be set only along
  // with a replay.
  if (loadRep) applyReplaySettings();

  if (PlayScreens::dialogueBox) {
    dialogueBox = PlayScreens::dialogueBox(dialogue, [this] { startCountdown(); });
    // A box is held as a BkBasic, which need not have a scroll factor, hence the cast. A factor of
    // 0 keeps it still while the camera moves.
    if (auto* object = dynamic_cast<brindlekit::BkObject*>(dialogueBox.get())) object->scrollFactor->set(0, 0);
  }

  // The clock starts well before zero, which leaves room for the countdown ahead of the song.
  Conductor::songPosition = -5000;
  strumLine = rt::make<BkSprite>(0, 50);
  strumLine->makeGraphic(BkG::width, 10);
  strumLine->scrollFactor->set(0, 0);
  // With a view 720 high the line moves from 50 to 555, near the bottom edge.
  if (settings_.downscroll) strumLine->set_y(BkG::height - 165);

  strumLineNotes = rt::make<SpriteGroup>();
  add(strumLineNotes);
  playerStrums = rt::make<SpriteGroup>();
  cpuStrums = rt::make<SpriteGroup>();

  RT_TRACE(SONG->song.empty() ? "song is null???" : "song looks gucci");
  generateSong(SONG->song);
  RT_TRACE("generated");

  createCamera(camPos);
  BkG::worldBounds->set(0, 0, BkG::width, BkG::height);
  BkG::fixedTimestep = false;

  // The order from here on is fixed: giveHudCameras uses the notes, the HUD and the notice camera
  // unchecked, and reserveFrameDrawing needs the health bar's frame and counts the members added
  // so far.
  PlayHud::build(*this);
  if (executeModchart) addScriptNotice();
  giveHudCameras();
  planPopUpWarming();
  reserveFrameDrawing();

  startingSong = true;
  RT_TRACE("starting");
  chooseIntro();
  // A play-back keeps the loaded replay; any other play begins an empty one.
  if (!loadRep) rep = rt::make<Replay>("na");
  MusicBeatState::create();
}

// Compares names already passed through songFolderName, hence "tolpbattle" without a dash. A song
// in neither table keeps the two default lines of the field, and a dialogue file is read only when
// its song matches.
void PlayState::chooseDialogue(const std::string& folder) {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> kBuiltIn = {
      {"dimbaloo", {"tolp:Look who found the stage again.", "zov:beep!", "tolp:Sing it back if you can.",
                    "zov:bop beep!"}},
      {"tolpbattle", {"tolp:One more round.", "zov:beep bop!", "tolp:Keep up this time."}},
      {"plinket", {"duv:Ready when you are.", ""}},
      {"wobbet", {"duv:Follow my lead.", "zov:beep!"}},
  };
  static const std::vector<std::pair<std::string, std::string>> kFiles = {
      {"dellow-parrit", "dellow-parrit/Dialogue"}, {"pimsey", "pimsey/pimseyDialogue"},
      {"ostrel", "ostrel/ostrelDialogue"},         {"jibbet-lomber", "jibbet-lomber/Dialogue"},
      {"skivven", "skivven/skivvenDialogue"},     {"murroway", "murroway/Dialogue"},
  };
  for (const auto& [key, lines] : kBuiltIn) {
    if (key == folder) dialogue = lines;
  }
  for (const auto& [key, file] : kFiles) {
    if (key == folder) dialogue = CoolUtil::coolTextFile(Paths::getPath("data/" + file + ".txt", host::AssetType::TEXT));
  }
}

// Only the third character is checked against a list: "duv-car" is kept, while an unknown version
// falls back to "duv". The opponent and player ids pass through as the chart gives them, with
// defaults only when absent.
std::array<std::string, 3> PlayState::characterIdsOf(const Song& song) {
  static const std::vector<std::string> kThirdIds = {"baby-lunko", "duv-car", "duv-christmas", "duv-pixel"};
  const std::string version = song.duvVersion.value_or("duv");
  const bool known = std::find(kThirdIds.begin(), kThirdIds.end(), version) != kThirdIds.end();
  return {known ? version : std::string("duv"), song.player2.value_or("tolp"), song.player1.value_or("zov")};
}

// Places the characters and leaves the camera's opening position in camPos. That starts as the
// opponent's midpoint at (100, 100), and the branches below then shift the opponent, the view or
// both. Branches that only move the opponent leave the view at the midpoint from before the move.
void PlayState::createCharacters(rt::Ref<brindlekit::BkPoint> camPos) {
  const std::array<std::string, 3> ids = characterIdsOf(*SONG);
  duv = rt::make<Character>(400, 130, ids[0]);
  duv->scrollFactor->set(0.95, 0.95);

  const std::string& opponent = ids[1];
  tolp = rt::make<Character>(100, 100, opponent);
  {
    auto mid = tolp->getGraphicMidpoint();
    camPos->set(mid->x(), mid->y());
    // Hands the point back to its pool, so its coordinates are copied out first and it is not
    // touched afterwards.
    mid->put();
  }
  // Measures again after the opponent has moved, then shifts the view sideways by dx. For "ostrel"
  // the opponent goes from (100, 100) to (250, 460), and the view ends 300 to the right of the new
  // midpoint.
  auto moveCamToNewMidpoint = [&](double dx) {
    auto mid = tolp->getGraphicMidpoint();
    camPos->set(mid->x() + dx, mid->y());
    mid->put();
  };
  // Here the opponent is the character from the speakers, so it takes that place and the usual one
  // is hidden to avoid showing it twice.
  if (opponent == "duv") {
    tolp->setPosition(duv->x, duv->y);
    duv->set_visible(false);
    if (isStoryMode) {
      camPos->set_x(camPos->x() + 600);
      tweenCamIn();
    }
  } else if (opponent == "fenwit") {
    tolp->set_y(tolp->y + 200);
  } else if (opponent == "grumlet") {
    tolp->set_y(tolp->y + 100);
  } else if (opponent == "grumlet-christmas") {
    tolp->set_y(tolp->y + 130);
  } else if (opponent == "tolp") {
    camPos->set_x(camPos->x() + 400);
  } else if (opponent == "dremm") {
    tolp->set_y(tolp->y + 300);
    camPos->set_x(camPos->x() + 600);
  } else if (opponent == "hoskels-christmas") {
    tolp->set_x(tolp->x - 500);
  } else if (opponent == "ostrel" || opponent == "ostrel-angry") {
    tolp->setPosition(tolp->x + 150, tolp->y + 360);
    moveCamToNewMidpoint(300);
  } else if (opponent == "pallix") {
    tolp->setPosition(tolp->x - 150, tolp->y + 100);
    moveCamToNewMidpoint(300);
  } else if (opponent == "pello") {
    tolp->set_y(tolp->y + 140);
  }

  zovrel = rt::make<Zovrel>(770, 450, ids[2]);
  // The order of adding is the drawing order: the speakers' character at the back, the player in
  // front.
  add(duv);
  add(tolp);
  add(zovrel);
}

namespace {
// The position of a key is also its slot in playerOwnSettings, so saving and restoring must share
// this order, and the count must stay at three.
constexpr const char* kReplaySettingKeys[] = {"botplay", "scrollSpeed", "downscroll"};
}  // namespace

void PlayState::applyReplaySettings() {
  auto& data = BkG::save->data;
  // Suppose the player has downscroll off and the replay has it on. After a restart the save
  // already says on; without this check the snapshot would take that value and the player's own
  // would be lost.
  if (!playerOwnSettings) {
    playerOwnSettings = std::array<rt::Dynamic, 3>{};
    for (int i = 0; i < 3; ++i) (*playerOwnSettings)[i] = data->get(kReplaySettingKeys[i]);
  }
  data->set("botplay", rt::Dynamic(true));
  data->set("scrollSpeed", rt::Dynamic(rep->replay.noteSpeed));
  data->set("downscroll", rt::Dynamic(rep->replay.isDownscroll));
  // settings_ was filled before the save was changed, so it is read again for the rest of the
  // set-up.
  settings_ = PlaySettings::read();
}

void PlayState::restorePlayerSettings() {
  // Without a save the snapshot is kept, so a later call can still put it back.
  if (!playerOwnSettings || !BkG::save || !BkG::save->data) return;
  for (int i = 0; i < 3; ++i) BkG::save->data->set(kReplaySettingKeys[i], (*playerOwnSettings)[i]);
  // Makes further calls do nothing and lets the next replay take a fresh snapshot.
  playerOwnSettings.reset();
}

void PlayState::createCamera(const rt::Ref<brindlekit::BkPoint>& camPos) {
  camFollow = rt::make<brindlekit::BkObject>(0, 0, 1, 1);
  camFollow->setPosition(camPos->x(), camPos->y());
  // A target left by the previous play replaces the new one, so the view carries on from where it
  // was. The static is cleared so that it is used once.
  if (prevCamFollow) {
    camFollow = prevCamFollow;
    prevCamFollow = nullptr;
  }
  add(camFollow);
  Main* root = Main::current();
  const double fps = root && root->getFPS() > 0 ? root->getFPS() : 120;
  // The follow strength is scaled by the frame rate, to keep a similar pace per second: 0.04 * (30
  // / 120) is 0.01 at 120 frames, and 0.02 at 60. A missing or zero rate counts as 120, which also
  // avoids dividing by zero.
  BkG::camera->follow(camFollow, brindlekit::BkCameraFollowStyle::LOCKON, 0.04 * (30 / fps));
  BkG::camera->set_zoom(defaultCamZoom);
  auto target = camFollow->getPosition();
  // Jumps straight to the target, so the play does not open with a glide from the camera's old
  // position.
  BkG::camera->focusOn(target);
  target->put();
}

namespace {

// The sprites a group draws, counting those of the groups within it.
size_t countDrawn(const brindlekit::BkTypedGroupBase& group) {
  size_t count = 0;
  group.walk([&](brindlekit::BkBasic* member) {
    const auto* inner = brindlekit::BkTypedGroupBase::resolveGroup(member);
    count += inner ? countDrawn(*inner) : 1;
  });
  return count;
}

}  // namespace

void PlayState::reserveFrameDrawing() {
  // The health bar's frame serves as the sample picture for the reservation, so without it nothing
  // is reserved.
  if (!healthBarBG || !healthBarBG->frame) return;
  // The busiest frame at worst: every member, every note within reach of
  // the screen (spawned ahead, or passing by for a second) and the pop-ups
  // of the busiest hits (a rating and up to four digits each) each a batch
  // of its own, or all the notes and receptors in one batch.
  // Every batch is reserved for every note, so the reservation grows with
  // the square of the notes: a chart that packs thousands of them into a
  // few seconds (a tempo of 65,535) is reserved for this many, and draws
  // past it grow the stacks instead.
  constexpr size_t kMostNotesReserved = 256;
  const size_t notes = std::min(static_cast<size_t>(mostNotesWithin(kSpawnAheadMs + 1000, false)), kMostNotesReserved);
  const size_t popUps = 5 * static_cast<size_t>(mostPopUpHits());
  // With 60 drawn members, 40 notes and 6 hits this comes to 60 + 40 + 30 + 1 = 131 batches, of 48
  // quads each.
  const size_t batches = countDrawn(*this) + notes + popUps + 1;  // and the timing text
  const size_t quads = notes + 8;
  for (const auto& camera : {camGame, camHUD}) {
    if (camera) camera->reserveDrawStack(batches, quads, *healthBarBG->frame);
  }
}

// Moves the HUD's pieces to the HUD camera through one shared list. The song position bar and the
// replay label are touched only under the settings that show them, while the notice goes to a
// camera of its own.
void PlayState::giveHudCameras() {
  auto hud = std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{camHUD});
  strumLineNotes->set_cameras(hud);
  notes->set_cameras(hud);
  healthBar->set_cameras(hud);
  healthBarBG->set_cameras(hud);
  iconP1->set_cameras(hud);
  iconP2->set_cameras(hud);
  scoreTxt->set_cameras(hud);
  if (dialogueBox) dialogueBox->set_cameras(hud);
  if (settings_.songPosition) {
    songPosBG->set_cameras(hud);
    songPosBar->set_cameras(hud);
  }
  vestoEngineWatermark->set_cameras(hud);
  if (loadRep) replayTxt->set_cameras(hud);
  if (scriptNotice) {
    scriptNotice->set_cameras(std::make_shared<brindlekit::BkCameraList>(brindlekit::BkCameraList{noticeCamera}));
  }
}

// Has to run before giveHudCameras, which puts the notice on the camera made here.
void PlayState::addScriptNotice() {
  RefusalNotice::Look look = RefusalNotice::atTheBottom();
  // A script's message is shown whole: its reason and where it happened.
  look.mostReasonCharacters = ModchartState::MAX_LOGGED_ERROR_LENGTH;
  scriptNotice = rt::make<RefusalNotice>(look);
  add(scriptNotice);
  noticeCamera = rt::make<brindlekit::BkCamera>();
  noticeCamera->bgColor &= 0x00FFFFFFu;
  BkG::cameras->add(noticeCamera, false);
}

void PlayState::placeScriptNotice() {
  // The BOTPLAY label stands where the replay label does; both are made for
  // every play, shown or not.
  constexpr double kGap = 16;
  const brindlekit::BkText& label = *botPlayState;
  const double below = label.y + label.get_height() + kGap;
  // A smaller y is higher up, so the minimum picks whichever text reaches higher. With the label
  // at 600, the score at 650 and a notice 40 high, this gives 600 - 16 - 40 = 544.
  const double above = std::min(label.y, scoreTxt->y) - kGap - scriptNotice->get_height();
  scriptNotice->set_y(settings_.downscroll ? below : above);
}

// Outside story mode the countdown starts at once; a story song may play an intro first, which
// then has to start the countdown itself. The keys are song names with dashes, without the two
// exceptions of songFolderName.
void PlayState::chooseIntro() {
  if (!isStoryMode) {
    startCountdown();
    return;
  }
  std::string key = rt::StringTools::replace(curSong, " ", "-");
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  if (key == "pimsey") {
    BkG::sound->play(Paths::sound("ANGRY"));
    lorrowIntro(dialogueBox);
  } else if (key == "ostrel" || key == "dellow-parrit" || key == "jibbet-lomber" || key == "murroway" ||
             key == "skivven") {
    lorrowIntro(dialogueBox);
  } else if (key == "vardle-crask") {
    lightsOnIntro();
  } else {
    startCountdown();
  }
}

// Hides the view for 0.1 seconds, shows a raised close-up for 0.8, then eases the zoom back over
// 2.5. The countdown waits for the end of that tween, about 3.4 seconds in all.
void PlayState::lightsOnIntro() {
  auto cover = screenCover(0xFF000000u);
  add(cover);
  camHUD->set_visible(false);
  auto first = rt::make<brindlekit::BkTimer>();
  // The callback holds its own reference to the cover, which keeps the sprite alive after this
  // method returns.
  first->start(0.1, [this, cover](brindlekit::BkTimer*) {
    remove(cover);
    BkG::sound->play(Paths::sound("Lights_Turn_On"));
    camFollow->set_y(-2050);
    camFollow->set_x(camFollow->x + 200);
    auto target = camFollow->getPosition();
    BkG::camera->focusOn(target);
    target->put();
    BkG::camera->set_zoom(1.5);
    auto second = rt::make<brindlekit::BkTimer>();
    second->start(0.8, [this, cover](brindlekit::BkTimer*) {
      camHUD->set_visible(true);
      remove(cover);
      auto values = rt::make<rt::AnonObject>();
      values->set("zoom", rt::Dynamic(defaultCamZoom));
      brindlekit::TweenOptions options;
      options.ease = brindlekit::BkEase::quadInOut;
      options.onComplete = [this](brindlekit::BkTween*) { startCountdown(); };
      brindlekit::BkTween::tween(rt::Dynamic(BkG::camera), rt::Dynamic(values), 2.5, options);
    });
  });
}

void PlayState::tweenCamIn() {
  auto values = rt::make<rt::AnonObject>();
  values->set("zoom", rt::Dynamic(1.3));
  brindlekit::TweenOptions options;
  options.ease = brindlekit::BkEase::elasticInOut;
  // Tween times are in seconds, hence the division: a stepCrochet of 125 gives 125 * 4 / 1000 =
  // 0.5.
  brindlekit::BkTween::tween(rt::Dynamic(BkG::camera), rt::Dynamic(values), Conductor::stepCrochet * 4 / 1000,
                             options);
}

void PlayState::destroy() {
  // Cleared only while it still points here, so a play that has already taken over stays
  // registered.
  if (instance == this) instance = nullptr;
  // Every way out of play closes the script, so nothing reaches this play afterwards.
  PlayModchart::close(luaModchart);
  // Notes still waiting to spawn are not members yet, so the base class's destroy would not reach
  // them.
  for (auto& note : unspawnNotes) note->destroy();
  unspawnNotes.clear();
  // While every pop-up still holds its graphic (those shown are members).
  unqueuePopUpUploads();
  MusicBeatState::destroy();
  // The replay and bot-play labels are made for every play but added only
  // when they show; one left out is no member, so it is destroyed here (and
  // lets go of its graphic).
  for (const auto& label : {replayTxt, botPlayState}) {
    if (label) label->destroy();
  }
  // Pop-ups resting in the pool are no members: destroy them here.
  for (PopUp& popUp : popUps_) popUp.sprite->destroy();
  popUps_.clear();
  if (timingText_) timingText_->destroy();
  timingText_ = nullptr;
}

}  // namespace beatwick
