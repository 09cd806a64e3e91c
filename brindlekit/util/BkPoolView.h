#pragma once
// A pool of static lifetime (BkPoint's, BkRect's) as scripts reach it by name
// (`BkPoint._pool`, `BkPoint.pool`): its operations, its backing array and
// count for reading, and the class it builds. The count and the array are
// read-only: a count past the array would hand out slots that hold nothing.
// preAllocate takes at most kMaxPreAllocate objects per call.
#include <string>

#include "brindlekit/util/BkPool.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"

namespace brindlekit {

template <class T>
class BkPoolView : public rt::Object {
 public:
  static constexpr int kMaxPreAllocate = 1 << 16;

  // `pool` must outlive every view of it (the pools viewed are statics).
  explicit BkPoolView(BkPool<T>& pool) : pool_(&pool) {}

  BkPool<T>& pool() const { return *pool_; }

  static void registerClass(const char* name) {
    using V = BkPoolView<T>;
    rt::ClassBuilder<V>(name)
        .accessor("_pool", [](rt::Object& o) { return rt::toDynamic(static_cast<V&>(o).pool().slots()); })
        .accessor("_count", [](rt::Object& o) { return rt::Dynamic(static_cast<V&>(o).pool().get_length()); })
        .accessor("length", [](rt::Object& o) { return rt::Dynamic(static_cast<V&>(o).pool().get_length()); })
        .accessor("_class", [](rt::Object&) {
          const rt::ClassInfo* type = rt::ClassRegistry::instance().classOf<T>();
          return type ? rt::Dynamic(type) : rt::Dynamic();
        })
        .method("get", [](V& v, rt::Args) { return rt::Dynamic(v.pool().get()); })
        .method("put", [](V& v, rt::Args a) {
          v.pool().put(objectAt(a));
          return rt::Dynamic();
        })
        .method("putUnsafe", [](V& v, rt::Args a) {
          v.pool().putUnsafe(objectAt(a));
          return rt::Dynamic();
        })
        .method("preAllocate", [](V& v, rt::Args a) {
          const int count = !a.empty() && a[0].isNumber() ? a[0].toInt() : 0;
          if (count > kMaxPreAllocate) {
            throw rt::Error("preAllocate takes at most " + std::to_string(kMaxPreAllocate) + " objects at once");
          }
          v.pool().preAllocate(count);
          return rt::Dynamic();
        })
        .method("clear", [](V& v, rt::Args) { return rt::toDynamic(v.pool().clear()); })
        .method("get_length", [](V& v, rt::Args) { return rt::Dynamic(v.pool().get_length()); });
  }

 private:
  static rt::Ref<T> objectAt(rt::Args a) {
    return !a.empty() && a[0].isInstance() ? rt::dynamicCast<T>(a[0].asInstance()) : nullptr;
  }

  BkPool<T>* pool_;
};

}  // namespace brindlekit
