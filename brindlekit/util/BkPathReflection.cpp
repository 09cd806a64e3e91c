// Paths reached by name (scripts and data-driven screens move objects along
// them). The node list converts to an array of the same points: reading
// `nodes` (or `_nodes`) gives a new array, writing it runs set_nodes with a
// new list, so a null write leaves the nodes in place.
#include "brindlekit/BkObject.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/util/BkPath.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace brindlekit {

namespace {

using reflection_args::flag;
using reflection_args::given;
using reflection_args::number;
using reflection_args::object;
using reflection_args::self;
using reflection_args::value;

// Wraps a compile-time mode constant in a function, since staticAccessor takes a function as its
// template argument and not a plain value.
template <int32_t V>
int32_t constant() {
  return V;
}

// A missing list stays null rather than becoming an empty one, so start can tell "keep the present
// nodes" from "use no nodes". A list that is given is converted into a fresh vector, so even with
// the by-reference flag the path takes over that vector and never the caller's own array; the
// points in it are still shared.
BkPath::NodesRef nodesArg(rt::Args a, size_t i) {
  if (!given(a, i)) return nullptr;
  return std::make_shared<BkPath::Nodes>(rt::fromDynamic<BkPath::Nodes>(a[i]));
}

// Because the result is a separate array, adding or removing entries in it leaves the path as it
// was; the changed array has to be written back to take effect.
rt::Dynamic nodesOf(rt::Object& o) {
  const BkPath::NodesRef& nodes = static_cast<BkPath&>(o).get_nodes();
  return nodes ? rt::toDynamic(*nodes) : rt::Dynamic();
}

void setNodesOf(rt::Object& o, const rt::Dynamic& value) {
  // Tested before the conversion, so that null never reaches set_nodes as an empty list.
  if (value.isNull()) return;
  static_cast<BkPath&>(o).set_nodes(std::make_shared<BkPath::Nodes>(rt::fromDynamic<BkPath::Nodes>(value)));
}

// Keeps three states apart for scripts: true, false, and null while no value is held.
rt::Dynamic wasImmovableOf(rt::Object& o) {
  const std::optional<bool>& was = static_cast<BkPath&>(o)._wasObjectImmovable;
  return was ? rt::Dynamic(*was) : rt::Dynamic();
}

void setWasImmovableOf(rt::Object& o, const rt::Dynamic& value) {
  auto& was = static_cast<BkPath&>(o)._wasObjectImmovable;
  // The explicit optional gives both branches a common type; a plain bool could not be paired with
  // nullopt here.
  was = value.isNull() ? std::nullopt : std::optional<bool>(rt::fromDynamic<bool>(value));
}

rt::Dynamic point(const rt::Ref<BkPoint>& p) { return rt::Dynamic(p); }

rt::Dynamic scratchPointValue() { return rt::Dynamic(BkPath::_point()); }

// Entries made with field bind the member itself, so writing one, such as `_mode` or `nodeIndex`,
// runs no BkPath method. The node list and the optional flag need converting and go through the
// accessors above instead.
void registerPath() {
  using P = BkPath;
  rt::ClassBuilder<P>("brindlekit.util.BkPath")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<P>(given(a, 0) ? rt::fromDynamic<P::Nodes>(a[0]) : P::Nodes());
      })
      .staticAccessor<&scratchPointValue>("_point")
      .staticAccessor<&constant<P::FORWARD>>("FORWARD")
      .staticAccessor<&constant<P::BACKWARD>>("BACKWARD")
      .staticAccessor<&constant<P::LOOP_FORWARD>>("LOOP_FORWARD")
      .staticAccessor<&constant<P::LOOP_BACKWARD>>("LOOP_BACKWARD")
      .staticAccessor<&constant<P::YOYO>>("YOYO")
      .staticAccessor<&constant<P::HORIZONTAL_ONLY>>("HORIZONTAL_ONLY")
      .staticAccessor<&constant<P::VERTICAL_ONLY>>("VERTICAL_ONLY")
      .accessor("nodes", &nodesOf, &setNodesOf)
      .accessor("_nodes", &nodesOf, &setNodesOf)
      .field<&P::speed>("speed")
      .field<&P::angle>("angle")
      .field<&P::autoCenter>("autoCenter")
      .field<&P::active>("active")
      .field<&P::onComplete>("onComplete")
      .field<&P::nodeIndex>("nodeIndex")
      .field<&P::finished>("finished")
      .field<&P::_mode>("_mode")
      .field<&P::_inc>("_inc")
      .field<&P::_autoRotate>("_autoRotate")
      .accessor("_wasObjectImmovable", &wasImmovableOf, &setWasImmovableOf)
      .field<&P::_firstUpdate>("_firstUpdate")
      .field<&P::object>("object")
      .method("start",
              [](P& p, rt::Args a) {
                // C++ default arguments don't apply to calls by name, so they are repeated here
                // and must be kept in step with BkPath.h: a call with only a node list runs at
                // speed 100, FORWARD, with both flags off. The comma operator drops the returned
                // reference and gives back self(p), which lets scripts chain calls.
                return p.start(nodesArg(a, 0), number(a, 1, 100), value<int32_t>(a, 2, P::FORWARD), flag(a, 3),
                               flag(a, 4)),
                       self(p);
              })
      .method("setProperties",
              [](P& p, rt::Args a) {
                // Repeats the defaults of the declaration, as start does.
                return p.setProperties(number(a, 0, 100), value<int32_t>(a, 1, P::FORWARD), flag(a, 2)), self(p);
              })
      .method("restart", [](P& p, rt::Args) { return p.restart(), self(p); })
      .method("reset", [](P& p, rt::Args) { return p.reset(), self(p); })
      .method("setNode", [](P& p, rt::Args a) { return p.setNode(value<int32_t>(a, 0, 0)), self(p); })
      .method("cancel", [](P& p, rt::Args) { return p.cancel(), self(p); })
      .method("onEnd", [](P& p, rt::Args) { return p.onEnd(), rt::Dynamic(); })
      .method("update", [](P& p, rt::Args a) { return p.update(number(a, 0)), rt::Dynamic(); })
      .method("advancePath", [](P& p, rt::Args a) { return point(p.advancePath(flag(a, 0, true))); })
      .method("calculateVelocity",
              [](P& p, rt::Args a) {
                p.calculateVelocity(object<BkPoint>(a, 0), flag(a, 1), flag(a, 2));
                return rt::Dynamic();
              })
      .method("add", [](P& p, rt::Args a) { return p.add(number(a, 0), number(a, 1)), self(p); })
      .method("addAt",
              [](P& p, rt::Args a) {
                // Without an index the node goes in at 0, the front of the list, not at the end.
                return p.addAt(number(a, 0), number(a, 1), value<int32_t>(a, 2, 0)), self(p);
              })
      .method("addPoint", [](P& p, rt::Args a) { return p.addPoint(object<BkPoint>(a, 0), flag(a, 1)), self(p); })
      .method("addPointAt",
              [](P& p, rt::Args a) {
                return p.addPointAt(object<BkPoint>(a, 0), value<int32_t>(a, 1, 0), flag(a, 2)), self(p);
              })
      .method("remove", [](P& p, rt::Args a) { return point(p.remove(object<BkPoint>(a, 0))); })
      .method("removeAt", [](P& p, rt::Args a) { return point(p.removeAt(value<int32_t>(a, 0, 0))); })
      .method("head", [](P& p, rt::Args) { return point(p.head()); })
      .method("tail", [](P& p, rt::Args) { return point(p.tail()); })
      .method("get_nodes", [](P& p, rt::Args) { return nodesOf(p); })
      .method("set_nodes",
              [](P& p, rt::Args a) {
                // Called without an argument, this acts as a null write, and a[0] is not touched.
                setNodesOf(p, a.empty() ? rt::Dynamic() : a[0]);
                // Read back after the write, so a null write returns the nodes the path already
                // had.
                return nodesOf(p);
              })
      .method("destroy", [](P& p, rt::Args) { return p.destroy(), rt::Dynamic(); });
}

}  // namespace

void BkPath::registerClass() {
  // Makes repeated calls harmless: once the class is in the registry, nothing is registered again.
  if (rt::ClassRegistry::instance().classOf<BkPath>() != nullptr) return;
  // Points come first because the path's methods take and return them.
  BkPoint::registerClass();
  registerPath();
}

}  // namespace brindlekit
