#pragma once
// Root of every engine object that takes part in the frame: an id, the four
// life flags, the kind tag and the list of cameras the object draws on.
// Groups and the frame loop only ever call the virtual operations declared
// here, so subclasses hook in by overriding them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brindlekit/BkObjectKind.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkCamera;
class BkTypedGroupBase;

// Camera lists are shared, never copied: an object given a list sees later
// changes made to it, as the default list does.
using BkCameraList = std::vector<rt::Ref<BkCamera>>;
using BkCameraListRef = std::shared_ptr<BkCameraList>;

class BkBasic : public rt::Object {
 public:
  // Ids count up across all objects of the run; the game may overwrite them.
  static int32_t idEnumerator;

  int32_t ID = 0;
  bool active = true;
  bool visible = true;
  bool alive = true;
  bool exists = true;
  int32_t brindlekitType = KIND_NONE;
  // Null: the object draws on the default camera list.
  BkCameraListRef _cameras;

  BkBasic();
  ~BkBasic() override = default;

  // Makes the fields and operations reachable by name (once, at start-up).
  static void registerClass();

  virtual void destroy();
  virtual void kill();
  virtual void revive();
  // elapsed: seconds of the current step.
  virtual void update(double elapsed);
  virtual void draw();

  virtual bool set_visible(bool value);
  virtual bool set_active(bool value);
  virtual bool set_exists(bool value);
  virtual bool set_alive(bool value);
  virtual rt::Ref<BkCamera> set_camera(const rt::Ref<BkCamera>& camera);
  virtual BkCameraListRef set_cameras(BkCameraListRef list);

  rt::Ref<BkCamera> get_camera() const;
  BkCameraListRef get_cameras() const;
  // The same list as get_cameras, without a copy of the shared pointer: for
  // the per-frame draw, which must not pay for reference counting.
  const BkCameraListRef& cameraList() const;

  // What a group walk is about to do with its members.
  enum class Pass { Update, Draw };
  // A memory hint from the group walks for members of classes other than
  // the engine's own sprite (whose hints the walks give inline, without a
  // call): step 0 asks for the object's own fields, step 1 (a few members
  // later) for what they point at, step 2 for what those point at in turn.
  // Changes nothing; the default asks for nothing. For the game's own
  // sprites it pays: without it a play frame with 2,000 notes on screen
  // took 13% longer on a quiet machine and 87% longer beside a build
  // (BM_PlayFrameWith2000NotesOnScreen, Release, medians of 6 interleaved
  // runs), although it runs fewer instructions.
  virtual void prefetch(Pass pass, int32_t step) const;

  virtual std::string toString() const;

  // The group a sprite group carries inside it; only sprite groups answer.
  virtual BkTypedGroupBase* innerGroup() { return nullptr; }
};

}  // namespace brindlekit
