// The inert screen pass by name: built with any text (or null), every
// operation callable with its arguments and answering nothing, and the next
// pass of a chain (`to`) writable and dropped: reading it gives null.
#include "brindlekit/effects/postprocess/PostProcess.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

rt::Dynamic nothing(PostProcess&, rt::Args) { return rt::Dynamic(); }
rt::Dynamic nothingStored(rt::Object&) { return rt::Dynamic(); }
void dropped(rt::Object&, const rt::Dynamic&) {}

}  // namespace

void PostProcess::registerClass() {
  if (rt::ClassRegistry::instance().classOf<PostProcess>()) return;
  rt::ClassBuilder<PostProcess>("brindlekit.effects.postprocess.PostProcess")
      .factory([](rt::Args) -> rt::Ref<rt::Object> { return rt::make<PostProcess>(); })
      .method("enable", &nothing)
      .method("capture", &nothing)
      .method("rebuild", &nothing)
      .method("update", &nothing)
      .method("render", &nothing)
      .method("setUniform", &nothing)
      .method("set_to", &nothing)
      .accessor("to", &nothingStored, &dropped);
}

}  // namespace brindlekit
