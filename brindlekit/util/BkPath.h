#pragma once
// Moves one object along a list of nodes at a constant speed. The path sets
// the object's velocity towards the node it heads for and, when the object
// comes within one frame's travel of it, puts the object on that node and
// takes the next one by its mode (once forwards or backwards, looping either
// way, or back and forth). The object's own motion does the moving: its
// update calls the path first while the path is active.
//
// The object owns its path (BkObject::set_path binds them); the path points
// back at the object without owning it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkObject;

class BkPath : public rt::Object, public IBkDestroyable {
 public:
  using Nodes = std::vector<rt::Ref<BkPoint>>;
  using NodesRef = std::shared_ptr<Nodes>;
  using Callback = std::function<void(const rt::Ref<BkPath>&)>;

  static constexpr int32_t FORWARD = 0x000000;
  static constexpr int32_t BACKWARD = 0x000001;
  static constexpr int32_t LOOP_FORWARD = 0x000010;
  static constexpr int32_t LOOP_BACKWARD = 0x000100;
  static constexpr int32_t YOYO = 0x001000;
  static constexpr int32_t HORIZONTAL_ONLY = 0x010000;
  static constexpr int32_t VERTICAL_ONLY = 0x100000;

  // The nodes are copied into a new list (the points themselves are shared).
  explicit BkPath(const Nodes& nodes = {});

  // New nodes (when given) are copied, or taken as they are with
  // `nodesAsReference`; then the properties, then a restart when there are
  // nodes.
  BkPath& start(const NodesRef& nodes = nullptr, double speed = 100, int32_t mode = FORWARD, bool autoRotate = false,
                bool nodesAsReference = false);
  BkPath& setProperties(double speed = 100, int32_t mode = FORWARD, bool autoRotate = false);
  // Active again from the first node (the last one for the backward modes);
  // a path without nodes stays inactive.
  BkPath& restart();
  BkPath& reset();
  // Puts the object on that node (clamped to the list) and heads for the next.
  BkPath& setNode(int32_t index);
  // Ends the path at once and stops the object.
  BkPath& cancel();
  void onEnd();
  void update(double elapsed);
  // Puts the object on the current node when `snap`, then steps to the next
  // node by the mode; returns that node (null past the list).
  rt::Ref<BkPoint> advancePath(bool snap = true);
  void calculateVelocity(const rt::Ref<BkPoint>& node, bool horizontalOnly, bool verticalOnly);

  BkPath& add(double x, double y);
  // A negative index adds nothing; an index past the end appends.
  BkPath& addAt(double x, double y, int32_t index);
  BkPath& addPoint(const rt::Ref<BkPoint>& node, bool asReference = false);
  BkPath& addPointAt(const rt::Ref<BkPoint>& node, int32_t index, bool asReference = false);
  // The very point taken off the list (not put back into its pool), or null.
  rt::Ref<BkPoint> remove(const rt::Ref<BkPoint>& node);
  // An index at or past the last removes the last node; a negative one
  // counts back from the end.
  rt::Ref<BkPoint> removeAt(int32_t index);
  rt::Ref<BkPoint> head() const;
  rt::Ref<BkPoint> tail() const;

  const NodesRef& get_nodes() const { return _nodes; }
  // Shares the given list; null changes nothing.
  const NodesRef& set_nodes(const NodesRef& nodes);

  // Every node goes back to the point pool; the path is not used afterwards.
  void destroy() override;

  bool isHorizontalOnly() const { return (_mode & HORIZONTAL_ONLY) != 0; }
  bool isVerticalOnly() const { return (_mode & VERTICAL_ONLY) != 0; }

  // "brindlekit.util.BkPath"; BkObject's `path` property is registered with BkObject.
  static void registerClass();
  static const rt::Ref<BkPoint>& _point();

  NodesRef _nodes;
  double speed = 0;
  double angle = 0;
  bool autoCenter = true;
  bool active = false;
  Callback onComplete;
  int32_t nodeIndex = 0;
  bool finished = false;
  int32_t _mode = FORWARD;
  int32_t _inc = 1;
  bool _autoRotate = false;
  std::optional<bool> _wasObjectImmovable;
  bool _firstUpdate = false;
  // Set by BkObject::set_path; cleared when that object goes.
  BkObject* object = nullptr;

 private:
  int32_t nodeCount() const { return _nodes ? static_cast<int32_t>(_nodes->size()) : 0; }
  rt::Ref<BkPoint> nodeAt(int32_t index) const;
  // The position the path follows: the object's corner, or its centre.
  BkPoint& followedPosition();
  void insertNode(rt::Ref<BkPoint> node, int32_t index);
  void complete();
};

}  // namespace brindlekit
