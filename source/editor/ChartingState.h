#pragma once
// The chart editor: edits the chart of `PlayState::SONG` one section at a
// time in an eight-lane grid (one row per step), with Song, Section, Note and
// Assets tabs, plays it back against the song's instrumental and voices with
// a moving strum line and hit sounds, keeps an autosave after every added
// note and saves the chart through the platform's file-save dialog. Enter
// goes back to play with the edited chart.
//
// One class over several files by concern: ChartingState.cpp (creation, beat,
// icons), ChartingStatePanels.cpp (the tabs and their events),
// ChartingStateGrid.cpp (grid mapping and note and section edits),
// ChartingStateUpdate.cpp (keys, mouse, playback), ChartingStateFiles.cpp
// (audio, reloading, autosave, saving).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/addons/ui/BkInputText.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "brindlekit/addons/ui/BkUITabMenu.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/text/BkText.h"
#include "host/FileSaveDialog.h"
#include "host/FileSaveOutcome.h"
#include "source/play/Note.h"
#include "source/shell/MusicBeatState.h"
#include "source/shell/RefusalNotice.h"
#include "source/song/Song.h"
#include "source/stage/Character.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

class ChartingState : public MusicBeatState {
 public:
  // Where the selected note entry sits: a section index and an index in its notes.
  struct NoteRef {
    int32_t section = 0;
    size_t index = 0;
  };

  // The section the next editor opens on (the one left for play).
  static int32_t lastSection;

  // The save object's name and path that hold the autosave.
  static constexpr const char* kSaveName = "tonewick";
  static constexpr const char* kSavePath = "tallowjet";

  explicit ChartingState(rt::Ref<brindlekit::TransitionData> transIn = nullptr,
                         rt::Ref<brindlekit::TransitionData> transOut = nullptr);

  // Makes the editor reachable by name (ChartingStateReflection.cpp).
  static void registerClass();

  void create() override;
  void update(double elapsed) override;
  void getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic& data,
                const brindlekit::BkUIParams& params = nullptr) override;
  void beatHit() override;
  void destroy() override;

  void updateHeads();

  // --- panels ---
  void addSongUI();
  void addSectionUI();
  void addNoteUI();
  void updateSectionUI();
  void updateNoteUI();
  void swapSection();
  void resetChart();

  // --- grid and edits ---
  double getYfromStrum(double strumTime) const;
  double getStrumTime(double y) const;
  double sectionStartTime() const;
  // The song time at which section `index` starts (every section is 16 steps
  // at its tempo); the end of the chart for an index past its last section.
  double sectionStartTimeOf(int32_t index) const;
  // The tempo section `index` plays at: its own change, else the last one before it, else the song's.
  double tempoOfSection(int32_t index) const;
  void addNote(const rt::Ref<Note>& note = nullptr);
  void deleteNote(const rt::Ref<Note>& note);
  void selectNote(const rt::Ref<Note>& note);
  void changeNoteSustain(double value);
  void clearSection();
  void copySection(int32_t sectionNum = 1);
  void shiftNotes(int32_t sectionsToShift = 0, int32_t stepsToShift = 0, int32_t msToShift = 0);
  // Puts the chart back as it was before the last shift (CONTROL+Z right after one).
  void undoShift();
  void addSection(int32_t lengthInSteps = 16);
  Section newSection(int32_t lengthInSteps = 16, bool mustHitSection = false, bool altAnim = true) const;
  void changeSection(int32_t sec = 0, bool updateMusic = true);
  void resetSection(bool songBeginning = false);
  int32_t recalculateSteps();
  void updateGrid();
  std::vector<std::vector<SectionNote>*> getNotes();
  double stepStartTime(int32_t step) const;

  // --- files ---
  void loadSong(const std::string& daSong);
  void loadJson(const std::string& song);
  void autosaveSong();
  void loadAutosave();
  void saveLevel();
  void onSaveComplete(const host::FileSaveOutcome& outcome);
  void onSaveCancel(const host::FileSaveOutcome& outcome);
  void onSaveError(const host::FileSaveOutcome& outcome);
  void clearSong();
  void loadLevel();

  // A short line on the editor's screen (and in the log) that goes after a while.
  void showMessage(const std::string& text);
  // "<what>: <reason>", the reason cut when it is long (a name it quotes, say).
  void showMessage(const std::string& what, const std::string& reason);

  // The most sections an editor-made chart may reach (a shift, a section advance).
  static constexpr int32_t kMaxSections = 10000;
  // Grid rows drawn at most for one section: the length stepper's greatest value.
  static constexpr int32_t kMaxGridRows = 999;
  // Rows of one piece of the grid's checkerboard: 1,920 pixels, a texture
  // height every graphics card takes; even, so the pieces' squares line up.
  static constexpr int32_t kGridPieceRows = 48;
  // The height of the whole grid of the section shown (its pieces together).
  double gridHeight() const;

  // The selected entry, or null when none is selected (or it is gone).
  SectionNote* selectedNote();
  Section* currentSection();

  // --- fields ---
  rt::Ref<host::FileSaveDialog> _file;
  bool playClaps = false;
  int32_t snap = 1;
  rt::Ref<brindlekit::BkUITabMenu> UI_box;
  int32_t curSection = 0;
  rt::Ref<brindlekit::BkText> bpmTxt;
  rt::Ref<brindlekit::BkSprite> strumLine;
  std::string curSong = "Tolp Battle";
  int32_t amountSteps = 0;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkText>> bullshitUI;
  rt::Ref<brindlekit::BkText> writingNotesText;
  rt::Ref<brindlekit::BkSprite> highlight;
  int32_t GRID_SIZE = 40;
  rt::Ref<brindlekit::BkSprite> dummyArrow;
  rt::Ref<brindlekit::BkTypedGroup<Note>> curRenderedNotes;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkSprite>> curRenderedSustains;
  // The top piece of the section's grid; the pieces under it (a long section) are in `gridPieces`.
  rt::Ref<brindlekit::BkSprite> gridBG;
  rt::Ref<brindlekit::BkTypedGroup<brindlekit::BkSprite>> gridPieces;
  rt::Ref<Song> _song;
  rt::Ref<brindlekit::BkInputText> typingShit;
  std::optional<NoteRef> curSelectedNote;
  double tempBpm = 0;
  rt::Ref<brindlekit::BkSprite> gridBlackLine;
  rt::Ref<brindlekit::BkSound> vocals;
  rt::Ref<Character> player2;
  rt::Ref<Zovrel> player1;
  rt::Ref<HealthIcon> leftIcon;
  rt::Ref<HealthIcon> rightIcon;
  rt::Ref<Note> lastNote;
  // The entries the last deletion removed, lanes and sustains as they were,
  // so undoing it puts them back in their own half of the grid.
  std::vector<SectionNote> lastDeletedEntries;
  std::vector<Note*> claps;
  rt::Ref<brindlekit::BkText> snapText;
  rt::Ref<brindlekit::BkUINumericStepper> stepperLength;
  rt::Ref<brindlekit::BkUICheckBox> check_mustHitSection;
  rt::Ref<brindlekit::BkUICheckBox> check_changeBPM;
  rt::Ref<brindlekit::BkUINumericStepper> stepperSectionBPM;
  rt::Ref<brindlekit::BkUICheckBox> check_altAnim;
  rt::Ref<brindlekit::BkUINumericStepper> stepperSusLength;
  rt::Ref<brindlekit::BkUI> tab_group_note;
  bool updatedSection = false;
  bool writingNotes = false;
  bool doSnapShit = true;
  double daSpacing = 0.3;

  // The Song tab's steppers read by the shift and copy buttons.
  rt::Ref<brindlekit::BkUINumericStepper> stepperShiftNoteDial;
  rt::Ref<brindlekit::BkUINumericStepper> stepperShiftNoteDialstep;
  rt::Ref<brindlekit::BkUINumericStepper> stepperShiftNoteDialms;
  rt::Ref<brindlekit::BkUINumericStepper> stepperCopy;

  // The message line under the panel, and how long a message stays.
  rt::Ref<RefusalNotice> messageText;
  static constexpr double kMessageSeconds = 6;

 private:
  // --- frame steps (ChartingStateUpdate.cpp) ---
  void toggleSnapOnControlAlone();
  void writeSnapText();
  void noteKeys();
  void placeStrumLine();
  void startAtShownSection();
  void playHitSounds();
  void advanceSectionWhilePlaying();
  void mouseOnGrid();
  void moveCursorToPointer();
  bool mouseInGrid() const;
  void commandKeys();
  void sectionKeys();
  void playbackKeys();
  void scrubWithWheel(int32_t wheel);
  void scrubWithKeys();
  void writeInfoText();
  void leaveForPlay();
  void undoLastNote();
  void pauseTracks();
  void setTracksTime(double time);

  // --- grid helpers (ChartingStateGrid.cpp) ---
  void replaceGrid();
  void applySectionTempo();
  void renderNote(size_t index, const SectionNote& entry);
  // The song time a section's grid covers before its positions wrap; never 0.
  double sectionTimeSpan(const Section& section) const;
  // Appends `entry` as it is (a time before 0 ms included), selects it and saves.
  void appendEntry(SectionNote entry);
  // Says why a shift is refused when a note has no finite time; whether it was.
  bool refuseShiftOfTimelessNote();
  void refuseShiftPastSectionCap();
  // Where the tempo map puts a song time: the change in force (its time and
  // step) and the length of its steps.
  struct TempoSpan {
    double startTime;
    double startStep;
    double stepLength;
  };
  TempoSpan tempoSpanAt(double time) const;
  // Sections shorter than one step are read as one step long; how many were.
  int32_t readShortSectionsAsOneStep();
  // The index in the current section's notes of the entry a rendered note shows.
  std::optional<size_t> entryIndexOf(const Note* note) const;
  // Removes the current section's entries at `indices` (rendered in group order).
  void deleteEntries(std::vector<size_t>& indices);
  void forgetRemovedSelection(int32_t section, size_t removedIndex);
  // A chart edit the autosave must hold.
  void chartEdited();

  // --- panel helpers (ChartingStatePanels.cpp) ---
  void addAssetsUI(const rt::Ref<brindlekit::BkUI>& songTab);
  rt::Ref<brindlekit::BkUINumericStepper> makeStepper(double x, double y, double step, double defaultValue,
                                                      double min, double max, int32_t decimals, double value,
                                                      const std::string& name);
  void onStepperChange(brindlekit::BkUINumericStepper& stepper);
  // When the section shown starts and how long its steps are.
  struct SectionTiming {
    double start;
    double stepLength;
  };
  SectionTiming shownSectionTiming() const;
  // After an edit of a tempo, a tempo flag or a length, given the shown
  // section's timing `before` it: the tempo map is rebuilt and the playback
  // position keeps its step in the section shown, so that section stays
  // shown. The notes keep their times: a charter who placed them by ear
  // hears them where they were.
  void retimeSections(const SectionTiming& before);
  // The song name field lost the focus: the autosave takes the name typed.
  void songNameEntered();
  void reopenWith(const rt::Ref<Song>& chart);
  // Whether a text field of the panel (a stepper's too) takes the typed keys.
  bool typingInField() const;
  // Keeps the game's volume keys (0, -, +) from acting while a field takes the typing.
  void holdVolumeKeys(bool hold);
  // The song name as a folder and file name, or a message saying why it cannot be one.
  bool songNameUsable(const std::string& action);

  // Scratch text for the per-frame texts, kept so a frame allocates nothing once warm.
  std::string frameText_;
  // The rendered note of each entry of the current section, in entry order;
  // sprites are kept between rebuilds so moving between sections allocates nothing.
  std::vector<rt::Ref<Note>> notePool_;
  std::vector<rt::Ref<brindlekit::BkSprite>> barPool_;
  int32_t shownNotes_ = 0;
  // The sections as they were before the last shift, while no edit came after it.
  struct ShiftUndo {
    std::vector<Section> sections;
    std::optional<NoteRef> selected;
  };
  std::optional<ShiftUndo> shiftUndo_;
  // CONTROL went down and nothing else did while it was held.
  bool controlAlone_ = false;
  // The rows the grid shows now.
  int32_t gridRows_ = 0;
  // The song name the autosave was last written with.
  std::string autosavedName_;
  // Every text field of the panel, the steppers' own included.
  std::vector<brindlekit::BkInputText*> textFields_;
  struct HeldVolumeKeys {
    bool held = false;
    std::vector<int32_t> up, down, mute;
  } heldVolumeKeys_;
};

}  // namespace beatwick
