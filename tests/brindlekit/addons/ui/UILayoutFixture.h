#pragma once
// A running 1280 x 720 game whose screen records widget events, plus layout
// helpers: a container owned by the screen, filled from XML text, and layout
// files served by the default asset library ("assets/xml/<name>.xml").
#include <string>
#include <utility>
#include <vector>

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUILayoutError.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "runtime/Xml.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"
#include "tests/host/TempDir.h"

namespace brindlekit::test {

class UILayoutTest : public UIScreenTest {
 protected:
  void TearDown() override {
    for (const rt::Ref<BkUI>& ui : made_) ui->destroy();
    made_.clear();
    host::Assets::reset();
    UIScreenTest::TearDown();
  }

  // A root container of the screen loaded from the layout text.
  rt::Ref<BkUI> layout(const std::string& xml, const std::string& source = "test.xml") {
    auto ui = rt::make<BkUI>(pugi::xml_node(), watcher.get());
    made_.push_back(ui);
    auto document = rt::Xml::parse(xml, source);
    ui->load(document->document_element(), source);
    return ui;
  }
  rt::Ref<BkUI> emptyContainer() {
    auto ui = rt::make<BkUI>(pugi::xml_node(), watcher.get());
    made_.push_back(ui);
    return ui;
  }

  // The message of the layout error the text raises, or "(loaded)".
  std::string loadError(const std::string& xml, rt::Ref<BkUI>* keep = nullptr) {
    auto ui = emptyContainer();
    if (keep) *keep = ui;
    try {
      auto document = rt::Xml::parse(xml, "bad.xml");
      ui->load(document->document_element(), "bad.xml");
    } catch (const rt::Error& error) {
      return error.message();
    }
    return "(loaded)";
  }

  // Layout files "assets/xml/<name>.xml" in the default asset library.
  void serveLayouts(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string assets;
    for (const auto& [name, content] : files) {
      const std::string path = "assets/xml/" + name + ".xml";
      dir_.write(path, content);
      if (!assets.empty()) assets += ",";
      assets += R"({"id":")" + path + R"(","type":"TEXT"})";
    }
    dir_.write("manifest/default.json", R"({"name":"default","rootPath":"../","assets":[)" + assets + "]}");
    host::Assets::registerLibrary("default", host::AssetLibrary::fromManifest(
                                                 host::AssetManifest::loadFromFile(dir_.file("manifest/default.json"))));
  }

  // The member at an index of a group's drawing list (null past its end).
  static BkBasic* memberAt(BkUIGroup& group, size_t index) {
    const auto* slots = group.memberSlots();
    return slots && index < slots->size() ? (*slots)[index].get() : nullptr;
  }
  static size_t memberCount(BkUIGroup& group) { return group.memberSlots() ? group.memberSlots()->size() : 0; }
  static double x(const rt::Ref<BkSprite>& s) { return s->x; }
  static double y(const rt::Ref<BkSprite>& s) { return s->y; }
  static double w(const rt::Ref<BkSprite>& s) { return s->get_width(); }
  static double h(const rt::Ref<BkSprite>& s) { return s->get_height(); }

  hosttest::TempDir dir_;
  std::vector<rt::Ref<BkUI>> made_;
};

}  // namespace brindlekit::test
