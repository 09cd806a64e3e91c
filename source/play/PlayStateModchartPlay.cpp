/*
 * Gives a modchart script its view of the running play and carries the script's changes back into
 * it. open wraps PlayState::instance in a bridge and hands its ownership to ModchartState. The
 * song, the receptors and the characters are read from PlayState's statics, while notes, health,
 * icons and the HUD camera come from the play the bridge points to. A missing song, group or role
 * is answered with a default, zero or null, so a script can ask at any time while the play exists.
 */
#include "source/play/PlayStateModchartPlay.h"

#include <memory>

#include "source/modchart/ModchartState.h"
#include "source/play/Note.h"
#include "source/play/PlayState.h"
#include "source/song/Song.h"
#include "source/stage/Character.h"
#include "source/stage/HealthIcon.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

using brindlekit::BkSprite;

rt::Ref<PlayModchart> PlayStateModchartPlay::open() {
  if (!PlayState::instance) return nullptr;
  return ModchartState::createModchartState(std::make_unique<PlayStateModchartPlay>(*PlayState::instance));
}

rt::Dynamic PlayStateModchartPlay::self() { return rt::Dynamic(rt::refOf(play_)); }
std::string PlayStateModchartPlay::songName() { return PlayState::SONG ? PlayState::SONG->song : ""; }
std::string PlayStateModchartPlay::songFolder() { return PlayState::songFolderName(songName()); }
double PlayStateModchartPlay::chartSpeed() { return PlayState::SONG ? PlayState::SONG->speed : 1; }
int32_t PlayStateModchartPlay::storyDifficulty() { return PlayState::storyDifficulty; }
int32_t PlayStateModchartPlay::storyWeek() { return PlayState::storyWeek; }
brindlekit::BkCamera* PlayStateModchartPlay::camHUD() { return play_->camHUD.get(); }
double PlayStateModchartPlay::health() { return play_->health; }
void PlayStateModchartPlay::setHealth(double value) { play_->health = value; }
BkSprite* PlayStateModchartPlay::strumLine() { return play_->strumLine.get(); }

int32_t PlayStateModchartPlay::receptorCount() {
  return PlayState::strumLineNotes ? PlayState::strumLineNotes->length : 0;
}
// A missing group and a negative index are answered with null here; an index past the end is left
// to the group's own at.
BkSprite* PlayStateModchartPlay::receptor(int32_t index) {
  return PlayState::strumLineNotes && index >= 0 ? PlayState::strumLineNotes->at(index) : nullptr;
}
int32_t PlayStateModchartPlay::playerReceptorCount() {
  return PlayState::playerStrums ? PlayState::playerStrums->length : 0;
}
BkSprite* PlayStateModchartPlay::playerReceptor(int32_t index) {
  return PlayState::playerStrums && index >= 0 ? PlayState::playerStrums->at(index) : nullptr;
}

int32_t PlayStateModchartPlay::noteCount() { return play_->notes ? play_->notes->length : 0; }
BkSprite* PlayStateModchartPlay::note(int32_t index) {
  return play_->notes && index >= 0 ? play_->notes->at(index) : nullptr;
}

ModchartPlay::NoteFacts PlayStateModchartPlay::noteFacts(BkSprite& sprite) {
  // The cast is unchecked, so the sprite must be one that note() returned. The same holds for
  // markModifiedByLua.
  Note& note = static_cast<Note&>(sprite);
  return {note.strumTime, note.mustPress, note.noteData, note.isSustainNote, note.previous()};
}

void PlayStateModchartPlay::markModifiedByLua(BkSprite& note) { static_cast<Note&>(note).modifiedByLua = true; }

rt::Ref<BkSprite> PlayStateModchartPlay::character(Role role) {
  switch (role) {
    case Role::Player: return PlayState::zovrel;
    case Role::Opponent: return PlayState::tolp;
    case Role::Partner: return PlayState::duv;
  }
  return nullptr;
}

rt::Ref<BkSprite> PlayStateModchartPlay::makeCharacter(Role role, double x, double y, const std::string& id) {
  // The player must be built as a Zovrel, because setCharacter casts the player's replacement to
  // that class without a check.
  if (role == Role::Player) return rt::make<Zovrel>(x, y, id);
  return rt::make<Character>(x, y, id, false);
}

// Only the static changes here. Taking the old character off the stage and adding the new one,
// through removeObject and addObject, is up to the caller.
void PlayStateModchartPlay::setCharacter(Role role, const rt::Ref<BkSprite>& replacement) {
  switch (role) {
    case Role::Player: PlayState::zovrel = rt::Ref<Zovrel>(static_cast<Zovrel*>(replacement.get())); break;
    case Role::Opponent: PlayState::tolp = rt::Ref<Character>(static_cast<Character*>(replacement.get())); break;
    case Role::Partner: PlayState::duv = rt::Ref<Character>(static_cast<Character*>(replacement.get())); break;
  }
}

BkSprite* PlayStateModchartPlay::icon(Role role) {
  // The partner has no icon, so that role gets null.
  return role == Role::Player ? play_->iconP1.get() : role == Role::Opponent ? play_->iconP2.get() : nullptr;
}

void PlayStateModchartPlay::showFailure(const std::string& what, const std::string& reason) {
  play_->showScriptFailure(what, reason);
}

void PlayStateModchartPlay::addObject(const rt::Ref<brindlekit::BkBasic>& object) { play_->addObject(object); }
void PlayStateModchartPlay::removeObject(const rt::Ref<brindlekit::BkBasic>& object) { play_->removeObject(object); }

}  // namespace beatwick
