// The inert screen pass by name: built with any text (or null), every
// operation callable with its arguments and answering nothing.
#include "brindlekit/effects/postprocess/PostProcess.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

rt::Dynamic nothing(PostProcess&, rt::Args) { return rt::Dynamic(); }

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
      .method("set_to", &nothing);
}

}  // namespace brindlekit
