// The registry's ties to things outside the game: screen passes (accepted,
// never rendered) and opening an address in the desktop's browser.
#include "brindlekit/BkG.h"
#include "brindlekit/effects/postprocess/PostProcess.h"
#include "host/System.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

rt::Ref<PostProcess> BkG::addPostProcess(const rt::Ref<PostProcess>& postProcess) { return postProcess; }

void BkG::removePostProcess(const rt::Ref<PostProcess>&) {}

std::string BkG::urlToOpen(const std::string& url) {
  if (url.starts_with("http://") || url.starts_with("https://")) return url;
  return "http://" + url;
}

void BkG::openURL(const std::string& url, const std::string&) { host::System::openURL(urlToOpen(url)); }

void BkG::registerExternalServices() {
  PostProcess::registerClass();
  rt::ClassBuilder<BkG>("brindlekit.BkG")
      .staticMethod("addPostProcess", [](rt::Args a) { return a.empty() ? rt::Dynamic() : a[0]; })
      .staticMethod("removePostProcess", [](rt::Args) { return rt::Dynamic(); })
      .staticMethod("openURL", [](rt::Args a) {
        if (!a.empty() && a[0].isString()) openURL(a[0].asString());
        return rt::Dynamic();
      });
}

}  // namespace brindlekit
