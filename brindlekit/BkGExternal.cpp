// The registry's ties to things outside the game: screen passes (accepted,
// never rendered), the application's window and opening an address in the
// desktop's browser.
#include "brindlekit/BkG.h"
#include "brindlekit/effects/postprocess/PostProcess.h"
#include "host/Application.h"
#include "host/System.h"
#include "host/Window.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

rt::Ref<PostProcess> BkG::addPostProcess(const rt::Ref<PostProcess>& postProcess) { return postProcess; }

void BkG::removePostProcess(const rt::Ref<PostProcess>&) {}

std::string BkG::urlToOpen(const std::string& url) {
  if (url.starts_with("http://") || url.starts_with("https://")) return url;
  return "http://" + url;
}

// The target is accepted for the callers' sake and ignored.
void BkG::openURL(const std::string& url, const std::string&) { host::System::openURL(urlToOpen(url)); }

void BkG::resizeWindow(int32_t width, int32_t height) {
  host::Application* application = host::Application::current();
  // Either the application or its window may be absent, and the call then does nothing. The size
  // is passed on as given.
  host::Window* window = application ? application->window() : nullptr;
  if (window) window->resize(width, height);
}

void BkG::registerExternalServices() {
  PostProcess::registerClass();
  // These wrappers adapt untyped arguments to the typed functions, so each must cope with a short
  // argument list.
  rt::ClassBuilder<BkG>("brindlekit.BkG")
      .staticMethod("addPostProcess", [](rt::Args a) { return a.empty() ? rt::Dynamic() : a[0]; })
      .staticMethod("removePostProcess", [](rt::Args) { return rt::Dynamic(); })
      .staticMethod("resizeWindow", [](rt::Args a) {
        // A missing argument counts as 0: a call with only 800 asks for 800 by 0.
        resizeWindow(a.size() > 0 ? a[0].toInt() : 0, a.size() > 1 ? a[1].toInt() : 0);
        return rt::Dynamic();
      })
      .staticMethod("openURL", [](rt::Args a) {
        // A missing or non-string address is ignored without an error, and further arguments are
        // not read.
        if (!a.empty() && a[0].isString()) openURL(a[0].asString());
        return rt::Dynamic();
      });
}

}  // namespace brindlekit
