// The registry's overlap entry points: a quad tree over the world bounds per
// call finds the candidate pairs; separation or the caller's callback decides.
#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/BkQuadTree.h"
#include "brindlekit/util/BkCollision.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

bool overlapRunning = false;

// Builds the tree for one call and gives it back to the cache however the
// call ends, callbacks that throw included.
class OverlapRun {
 public:
  OverlapRun() {
    if (overlapRunning) throw rt::Error("BkG.overlap cannot start inside an overlap callback");
    overlapRunning = true;
  }
  ~OverlapRun() {
    if (tree) tree->destroy();
    overlapRunning = false;
  }
  OverlapRun(const OverlapRun&) = delete;
  OverlapRun& operator=(const OverlapRun&) = delete;
  rt::Ref<BkQuadTree> tree;
};

}  // namespace

bool BkG::overlap(BkBasic* groupA, BkBasic* groupB, OverlapNotify notifyCallback, OverlapProcess processCallback) {
  if (!groupA) groupA = get_state();
  if (groupB == groupA) groupB = nullptr;
  if (!groupA || !worldBounds) return false;
  OverlapRun run;
  BkQuadTree::divisions = worldDivisions;
  run.tree = BkQuadTree::recycle(worldBounds->x, worldBounds->y, worldBounds->width, worldBounds->height);
  run.tree->load(groupA, groupB, std::move(notifyCallback), std::move(processCallback));
  return run.tree->execute();
}

bool BkG::collide(BkBasic* groupA, BkBasic* groupB, OverlapNotify notifyCallback) {
  return overlap(groupA, groupB, std::move(notifyCallback), &BkObject::separate);
}

bool BkG::pixelPerfectOverlap(BkSprite* sprite1, BkSprite* sprite2, int32_t tolerance, BkCamera* camera) {
  return BkCollision::pixelPerfectCheck(sprite1, sprite2, tolerance, camera);
}

}  // namespace brindlekit
