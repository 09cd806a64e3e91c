#pragma once
// The screen on which one song is played. Its statics carry what crosses
// screens: the chart, the story-mode progress, the replay mode, the running
// play itself (`instance`), its characters, receptor groups and rating
// counts. The screen that starts a play sets the statics it needs and
// switches to a new PlayState; `create` builds the stage, characters, notes
// and HUD and starts the opening; `update` runs the song.
//
// Every field and static is reachable by name (registerClass), so the Lua
// bridge can read and write them on the running play.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/ui/BkBar.h"
#include "brindlekit/util/BkTimer.h"
#include "source/play/PlayModchart.h"
#include "source/play/PlaySettings.h"
#include "source/shell/MusicBeatState.h"
#include "source/shell/RefusalNotice.h"
#include "source/song/JudgementCounts.h"
#include "source/song/Replay.h"
#include "source/song/Song.h"
#include "source/song/SongClock.h"
#include "source/stage/BackgroundDancer.h"
#include "source/stage/BackgroundGirls.h"
#include "source/stage/WiggleEffect.h"

namespace beatwick {

class Character;
class Zovrel;
class HealthIcon;
class Note;

class PlayState : public MusicBeatState {
 public:
  using SpriteGroup = brindlekit::BkTypedGroup<brindlekit::BkSprite>;
  using NoteGroup = brindlekit::BkTypedGroup<Note>;
  using Clock = std::chrono::steady_clock;

  // --- statics ---
  static PlayState* instance;
  static std::string curStage;
  static rt::Ref<Song> SONG;
  static bool isStoryMode;
  static int32_t storyWeek;
  static std::vector<std::string> storyPlaylist;
  static int32_t storyDifficulty;
  static int32_t weekSong;
  static int32_t shits;
  static int32_t bads;
  static int32_t goods;
  static int32_t sicks;
  static rt::Ref<brindlekit::BkSprite> songPosBG;
  static rt::Ref<brindlekit::BkBar> songPosBar;
  static rt::Ref<Replay> rep;
  static bool loadRep;
  static std::array<bool, 4> noteBools;
  static rt::Ref<Character> tolp;
  static rt::Ref<Character> duv;
  static rt::Ref<Zovrel> zovrel;
  static rt::Ref<brindlekit::BkObject> prevCamFollow;
  static rt::Ref<SpriteGroup> strumLineNotes;
  static rt::Ref<SpriteGroup> playerStrums;
  static rt::Ref<SpriteGroup> cpuStrums;
  static int32_t misses;
  static bool offsetTesting;
  static int32_t campaignScore;
  // The scale of pixel-art sprites; written by name only within (0, kMaxPixelZoom].
  static inline double daPixelZoom = 6.0;
  static constexpr double kMaxPixelZoom = 100.0;
  static bool theFunne;
  static int32_t repPresses;
  static int32_t repReleases;
  static double timeCurrently;
  static double timeCurrentlyR;
  static double songOffset;
  static rt::Ref<PlayModchart> luaModchart;
  static double songRate;
  // The portal medal a completed story week unlocks.
  static int32_t weekMedalId;

  // The pieces of the pop-ups' warming, one a frame after the set-up's.
  static constexpr int32_t kPopUpWarmPieces = 7;

  // Puts every static back to its start-up value (tests and a fresh start).
  static void initStatics();
  static void registerClass();

  // How many pieces of the pop-ups' warming are still to do (0 once the
  // pop-ups are ready to show).
  int32_t popUpWarmingLeft() const { return kPopUpWarmPieces - popUpWarming_.piecesDone; }

  // --- instance fields ---
  bool halloweenLevel = false;
  double songLength = 0;
  rt::Ref<brindlekit::BkText> vestoEngineWatermark;
  std::string storyDifficultyText;
  std::string iconRPC;
  std::string detailsText;
  std::string detailsPausedText;
  rt::Ref<brindlekit::BkSound> vocals;
  rt::Ref<NoteGroup> notes;
  std::vector<rt::Ref<Note>> unspawnNotes;
  rt::Ref<brindlekit::BkSprite> strumLine;
  int32_t curSection = 0;
  rt::Ref<brindlekit::BkObject> camFollow;
  bool camZooming = false;
  std::string curSong;
  int32_t duvSpeed = 1;
  double health = 1.0;
  int32_t combo = 0;
  double accuracy = 0;
  double accuracyDefault = 0;
  double totalNotesHit = 0;
  double totalNotesHitDefault = 0;
  int32_t totalPlayed = 0;
  bool ss = false;
  rt::Ref<brindlekit::BkSprite> healthBarBG;
  rt::Ref<brindlekit::BkBar> healthBar;
  double songPositionBar = 0;
  bool generatedMusic = false;
  bool startingSong = false;
  rt::Ref<HealthIcon> iconP1;
  rt::Ref<HealthIcon> iconP2;
  rt::Ref<brindlekit::BkCamera> camHUD;
  rt::Ref<brindlekit::BkCamera> camGame;
  // Times of recent player hits, oldest first (a vector, so counting the
  // hits of the last second allocates nothing once it has grown).
  std::vector<Clock::time_point> notesHitArray;
  int32_t currentFrames = 0;
  std::vector<std::string> dialogue = {"tolp:blah blah blah", "zov:coolswag"};
  // Props of stages this game does not build; kept so scripts reading them
  // by name get the nothing they always got.
  rt::Ref<brindlekit::BkSprite> halloweenBG;
  bool isHalloween = false;
  rt::Ref<SpriteGroup> sorvelCityLights;
  rt::Ref<brindlekit::BkSprite> sorvelTrain;
  rt::Ref<brindlekit::BkSound> trainSound;
  rt::Ref<brindlekit::BkSprite> mobrey;
  rt::Ref<brindlekit::BkTypedGroup<BackgroundDancer>> grpMobreyDancers;
  rt::Ref<brindlekit::BkSprite> fastCar;
  rt::Ref<brindlekit::BkText> songName;
  rt::Ref<brindlekit::BkSprite> upperBoppers;
  rt::Ref<brindlekit::BkSprite> bottomBoppers;
  rt::Ref<brindlekit::BkSprite> santa;
  rt::Ref<brindlekit::BkSprite> varno;
  bool fc = true;
  rt::Ref<BackgroundGirls> bgGirls;
  rt::Ref<WiggleEffect> wiggleShit;
  bool talking = true;
  int32_t songScore = 0;
  int32_t songScoreDef = 0;
  rt::Ref<brindlekit::BkText> scoreTxt;
  rt::Ref<brindlekit::BkText> replayTxt;
  double defaultCamZoom = 1.05;
  rt::Ref<rt::Object> funneEffect;
  bool inCutscene = false;
  bool triggeredAlready = false;
  bool allowedToHeadbang = false;
  rt::Ref<brindlekit::BkText> botPlayState;
  std::vector<double> saveNotes;
  // The signed offset of the latest judged head note: the song time of its
  // press minus the note's time (late is positive), as the timing text shows.
  double lastJudgedOffset = 0;
  // A song time per lane (a press's, a release's); NaN where there is none.
  using LaneTimes = std::array<double, 4>;
  bool executeModchart = false;
  // The line that shows the first failure of the song's script for a few
  // seconds (made only for a song that has a script).
  rt::Ref<RefusalNotice> scriptNotice;
  // The script's failure line is drawn by a camera of its own, which no
  // script tilts or zooms.
  rt::Ref<brindlekit::BkCamera> noticeCamera;
  rt::Ref<brindlekit::BkTimer> startTimer;
  bool perfectMode = false;
  std::vector<rt::Ref<WiggleEffect>> luaWiggles;
  int32_t previousFrameTime = 0;
  int32_t lastReportedPlayheadPosition = 0;
  double songTime = 0;
  bool songStarted = false;
  int32_t debugNum = 0;
  bool paused = false;
  bool startedCountdown = false;
  bool canPause = true;
  int32_t nps = 0;
  int32_t maxNPS = 0;
  bool endingSong = false;
  std::vector<double> hits;
  double offsetTest = 0;
  int32_t timeShown = 0;
  rt::Ref<brindlekit::BkText> currentTimingShown;
  bool upHold = false;
  bool downHold = false;
  bool rightHold = false;
  bool leftHold = false;
  int32_t mashing = 0;
  int32_t mashViolations = 0;
  int32_t etternaModeScore = 0;
  bool fastCarCanDrive = true;
  bool trainMoving = false;
  double trainFrameTiming = 0;
  int32_t trainCars = 8;
  bool trainFinishing = false;
  int32_t trainCooldown = 0;
  bool startedMoving = false;
  bool danced = false;
  int32_t lightningStrikeBeat = 0;
  int32_t lightningOffset = 8;
  int32_t curLight = 0;
  // The dialogue box the intro shows (null when dialogue boxes are not available).
  rt::Ref<brindlekit::BkBasic> dialogueBox;

  explicit PlayState(rt::Ref<brindlekit::TransitionData> transIn = nullptr,
                     rt::Ref<brindlekit::TransitionData> transOut = nullptr);

  void addObject(const rt::Ref<brindlekit::BkBasic>& object);
  void removeObject(const rt::Ref<brindlekit::BkBasic>& object);

  void create() override;
  void lorrowIntro(const rt::Ref<brindlekit::BkBasic>& box);
  void startCountdown();
  void startSong();
  void generateSong(const std::string& dataPath);
  static int32_t sortByShit(const Note& a, const Note& b);
  // Starts reading the chart's tracks (the instrumental, and the voices when
  // it has them) on a thread, so the set-up's generation takes them ready
  // rather than reading them in its frame.
  static void prepareTracks(const Song& song);
  void generateStaticArrows(int32_t player);
  void tweenCamIn();
  void openSubState(const rt::Ref<brindlekit::BkSubState>& subState) override;
  void closeSubState() override;
  void resyncVocals();
  // How often the voices were started again beside the music (a sound may
  // take its last channel back, so its channel does not tell).
  int vocalResyncs() const { return vocalResyncs_; }
  // The voices' position less the music's, as the device hears them (0
  // without both playing).
  double voicesAheadOfMusicMs() const;
  void update(double elapsed) override;
  void draw() override;
  void endSong();
  void popUpScore(Note& note);
  static bool NearlyEquals(double a, double b, double tolerance = 10);
  void keyShit();
  void noteMiss(int32_t direction = 1, Note* note = nullptr);
  void updateAccuracy();
  int32_t getKeyPresses(Note* note);
  void noteCheck(const std::array<bool, 4>& controlArray, Note& note);
  void goodNoteHit(Note& note, bool resetMashViolation = true);
  void stepHit() override;
  void beatHit() override;
  void destroy() override;

  // The song folder of the chart's name, with the two folders named apart.
  static std::string songFolderName(const std::string& song);
  // The roster ids of the chart's three characters: the third (on the
  // speakers), the opponent and the player.
  static std::array<std::string, 3> characterIdsOf(const Song& song);
  // The pictures a play of `song` shows from its first frame on (stage,
  // characters, receptors and notes, health bar and icons, rating pop-ups)
  // and its count-in's pictures, as image asset ids.
  static std::vector<std::string> artOf(const Song& song);
  // The art of the chart to play (SONG): kept or prepared as the game switches here.
  std::vector<std::string> imagesShownFirst() const override;
  // The counts the letter rank and the score line are built from.
  static JudgementCounts judgementCounts();
  // A replay play-back takes the replay's bot play, scroll speed and scroll
  // direction into the settings, keeping the player's own values aside
  // (once, so a restart of the replay keeps the first snapshot); every way
  // out of such a play puts them back. Nothing happens outside replays.
  static void restorePlayerSettings();
  static std::optional<std::array<rt::Dynamic, 3>> playerOwnSettings;
  // The settings of the current frame.
  const PlaySettings& settings() const { return settings_; }
  // Shows "<what>: <reason>" on the script's notice line, for the song's
  // first failure only: later ones go to the log alone.
  void showScriptFailure(const std::string& what, const std::string& reason);

 private:
  // Set-up pieces.
  void chooseDialogue(const std::string& folder);
  void createCharacters(rt::Ref<brindlekit::BkPoint> camPos);
  void applyReplaySettings();
  void createCamera(const rt::Ref<brindlekit::BkPoint>& camPos);
  void giveHudCameras();
  void addScriptNotice();
  // Puts the shown failure line clear of the score line and the BOTPLAY
  // label: above them, or below them when the notes scroll down.
  void placeScriptNotice();
  void chooseIntro();
  void lightsOnIntro();
  // A black or coloured cover of the whole view, whatever the game camera's zoom.
  static rt::Ref<brindlekit::BkSprite> screenCover(uint32_t color);
  void reportPresence(std::string_view details, std::string_view state);
  // The playing details with `state`, timed from now to the song's end.
  void reportTimedPresence(std::string_view state);
  // The presence texts, written into buffers the play keeps: a step sends
  // them and allocates nothing once they have reached their length.
  const std::string& presenceDetails();
  const std::string& presenceState();

  // Frame-update pieces.
  void feedModchart(double elapsed);
  // A script that has stopped (it failed to load, passed a limit) is let go
  // of: from then on the play runs as for a song without one.
  void dropStoppedScript();
  // What the play shows only while a script says so goes back to how a song
  // without a script has it: every receptor and the HUD shown, every note
  // placed by the play again.
  void takeBackFromScript();
  void countNotesPerSecond();
  void handleDebugKeys();
  void updateScoreLine();
  void updateHealthIcons();
  void advanceClock();
  void runClockFree();
  void adoptOutsidePosition();
  // The music's heard position now; NaN while no music plays.
  static double heardMusicMs();
  // Past this the clock, the music and the voices are put back together.
  static constexpr double kMostClockDriftMs = 20;
  int vocalResyncs_ = 0;
  bool musicOrVoicesOffClock() const;
  void moveVoicesBesideMusic();
  void runSectionEvents();
  void cheer();
  void cameraToOpponent();
  void cameraToPlayer();
  void easeZoom();
  void runSongEvents();
  void die();
  void pause();
  void spawnNotes();
  void stepNotes();
  // Places, plays or retires one note; false when it left the group.
  bool stepNote(Note& note);
  void placeNote(Note& note);
  void clipSustain(Note& note);
  bool playOpponentNote(Note& note);
  void followReceptor(Note& note);
  void resetOpponentReceptors();
  void lightReceptor(brindlekit::BkSprite& receptor, bool confirm);
  bool scriptFailureShown_ = false;

  // Input pieces.
  void holdSustains(const std::array<bool, 4>& hold, const LaneTimes& releaseAt);
  void judgePresses(const std::array<bool, 4>& press, const LaneTimes& pressAt, const std::array<int32_t, 4>& order);
  // The song time of a press stamped `hostMs` on the host's clock, within the
  // hit window of this update.
  double songTimeOfPress(double hostMs) const;
  // The song time the hit being applied is rated at: its press's, or the
  // clock's for hits without one (held pieces, bot play, replays).
  double judgedSongTime() const;
  double judgedSongTime_ = SongClock::kNoTime;
  void autoPlay();
  void returnToIdle(const std::array<bool, 4>& hold);
  void setReceptorLooks(const std::array<bool, 4>& hold, const std::array<bool, 4>& press);
  void removeNote(Note& note, bool destroyNote);

  // Hit feedback pieces. The rating and combo-digit sprites come from a pool
  // and fade out by the play's clock, and the timing text is one text
  // reused, so a hit allocates nothing once the pool has grown to the
  // song's busiest moment.
  struct PopUp {
    rt::Ref<brindlekit::BkSprite> sprite;
    int32_t kind = 0;  // the rating's row, or kDigitKind + digit
    bool inUse = false;
    bool rating = false;  // a rating's fade also fades the timing text
    double delay = 0;     // seconds shown before the fade starts
    double age = 0;       // seconds since it was shown
  };
  void applyRating(const std::string& rating);
  // Hands the pooled pop-ups' pictures to the renderer to upload ahead.
  void queuePopUpUploads();
  // Takes the pooled pop-ups' pictures off the upload queue again.
  void unqueuePopUpUploads();
  void showComboDigits(const brindlekit::BkSprite& rating);
  rt::Ref<brindlekit::BkSprite> takePopUp(int32_t kind, const std::string& image, double sizeShare, double delay,
                                          bool rating);
  PopUp& makePopUp(int32_t kind, const std::string& image, double sizeShare);
  // The pop-ups are made ready for the chart's busiest moment (the pool
  // filled, the timing text drawn at its widest, its and the score line's
  // glyphs drawn once, their pictures queued to upload), so hits allocate
  // nothing. The set-up plans it (and draws the score line at its widest):
  // the frames after it do one piece each, and whatever shows a pop-up or a
  // new score line before they are through does the rest at once.
  void planPopUpWarming();
  void warmNextPopUpPiece();
  void finishPopUpWarming();
  void warmPopUpPiece(int32_t piece);
  void warmPopUpPool(int32_t firstKind, int32_t endKind);
  void warmTimingText();
  // The most notes of the chart (or only player hits) within any span of
  // that many milliseconds.
  int32_t mostNotesWithin(double windowMs, bool playerHitsOnly) const;
  int32_t mostPopUpHits() const;
  // Gives the cameras room to draw the chart's busiest frame.
  void reserveFrameDrawing();
  // Notes join the play this long before their time.
  static constexpr double kSpawnAheadMs = 3500;
  rt::Ref<brindlekit::BkText> takeTimingText();
  void fadePopUps(double elapsed);
  void endPopUp(PopUp& popUp);

  // Song end pieces.
  void nextStorySong();
  void endWeek();
  // True when the music started for the song has nothing to play (missing or
  // unreadable): the play then runs on its own clock.
  static bool musicIsSilent();
  // Ends a song without playable music once its clock passes its end.
  void endSilentSong();

  // Everything the score line is made from; the line is rebuilt only when
  // one of these changed since it was last made.
  struct ScoreLineInputs {
    bool accuracyDisplay = false;
    bool botplay = false;
    bool npsDisplay = false;
    int32_t safeFrames = 0;
    int32_t score = 0;
    int32_t scoreDef = 0;
    int32_t nps = 0;
    int32_t maxNps = 0;
    double accuracy = 0;
    JudgementCounts counts;
    bool operator==(const ScoreLineInputs&) const = default;
  };

  static std::string scoreLineText(const ScoreLineInputs& inputs);
  // The widest score line the chart can make.
  ScoreLineInputs widestScoreLine() const;
  // Draws the score line once at `widest`, so its picture is sized before
  // the song and a longer score mid-song is drawn in place.
  void warmScoreLine(const ScoreLineInputs& widest);

  // What the pop-ups' warming has left to do (planned at set-up).
  struct PopUpWarming {
    int32_t piecesDone = kPopUpWarmPieces;  // nothing to do until a set-up plans it
    int32_t perKind = 0;  // pooled sprites of each rating
    bool waitsAFrame = false;  // the set-up frame's own update does no piece
  };

  PlaySettings settings_;
  std::optional<ScoreLineInputs> scoreLineInputs_;
  std::string presenceDetails_;
  std::string presenceState_;
  std::vector<PopUp> popUps_;
  rt::Ref<brindlekit::BkText> timingText_;
  PopUpWarming popUpWarming_;
  int32_t countdownTick_ = 0;
  // Where a song without playable music ends: its chart's end or its last
  // note's, whichever is later.
  double silentSongEnd_ = 0;
  // How far ahead of its first moment the music is started: the device's
  // latency when the instrumental is heard through it, else nothing.
  double songStartLeadMs_ = 0;
  bool silentSongEnded_ = false;
  int32_t walkIndex_ = -1;
  double frameSpeed_ = 1;
  // The notes' draw order was sorted at a beat of this update.
  bool notesSortedThisUpdate_ = false;
};

}  // namespace beatwick
