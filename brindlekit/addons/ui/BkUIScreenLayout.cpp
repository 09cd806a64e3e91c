/*
 * Gives a screen a root container filled from a layout and takes it away again. install releases
 * the old container, adds the new one and calls load, which looks in two places for the layout and
 * turns standard exceptions into warnings on the container.
 */
#include "brindlekit/addons/ui/BkUIScreenLayout.h"

#include "brindlekit/BkState.h"
#include "brindlekit/addons/ui/U.h"
#include "runtime/Trace.h"

namespace brindlekit {

namespace {

void report(BkUI& ui, const std::string& message) {
  RT_TRACE("UI layout problem: " + message);
  ui.warnings.push_back(message);
}

}  // namespace

bool BkUIScreenLayout::load(BkUI& ui, const std::string& xmlId) {
  if (xmlId.empty()) {
    ui.load(pugi::xml_node());
    return false;
  }
  LoadedXml layout;
  std::string source;
  try {
    source = U::xmlPath(xmlId);
    layout = U::xml(xmlId);
    if (!layout) {
      source = U::xmlPath(xmlId, "xml", "");
      layout = U::xml(xmlId, "xml", true, "");
    }
  } catch (const std::exception& error) {
    report(ui, error.what());
    ui.load(pugi::xml_node());
    return false;
  }
  if (!layout) {
    ui.load(pugi::xml_node());
    return false;
  }
  try {
    ui.load(layout.node, source);
    return true;
  } catch (const std::exception& error) {
    // Unlike the faults above, no empty load follows, because the container may already hold part
    // of the layout.
    report(ui, error.what());
    return false;
  }
}

void BkUIScreenLayout::release(BkState& screen, rt::Ref<BkUI>& ui) {
  if (!ui) return;
  // Taken out first, so the screen's members do not hold a destroyed container.
  screen.remove(ui, true);
  ui->destroy();
  ui = nullptr;
}

rt::Ref<BkUI> BkUIScreenLayout::install(BkState& screen, const rt::Ref<BkUI>& old, rt::Ref<BkUI> made,
                                        const BkUI::TextFallback& fallback, const std::string& xmlId) {
  // release clears the reference it is given, so it gets a copy; the caller replaces its own with
  // the result.
  rt::Ref<BkUI> previous = old;
  release(screen, previous);
  screen.add(made);
  if (fallback) made->getTextFallback = fallback;
  load(*made, xmlId);
  return made;
}

}  // namespace brindlekit
