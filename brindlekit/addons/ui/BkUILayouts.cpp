/*
 * Keeps the layout XML as string literals and serves it by asset path. The two dialogs are put
 * together from a shared top, a generated body and a closing part of their own, and the finished
 * texts sit in one table that is built on first use. The path list is taken from the keys of that
 * table, so a layout added there is listed and served without further changes. A lookup gives
 * either the text as written here or the embedded resource of the matching name, with the table's
 * text handed over as its supplier; a path outside the table yields nothing.
 */
#include "brindlekit/addons/ui/BkUILayouts.h"

#include <map>

#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/system/BkAssets.h"

namespace brindlekit {

namespace {

// Every tab has a group with the same id further down, so a tab that is renamed or added needs the
// same change among the groups. The groups for tab_3 and tab_4 are there but empty.
const char kDefaults[] = R"(<?xml version="1.0" encoding="utf-8" ?>
<data>
	<definition id="sans10" font="vera" size="10" style="bold" color="0xffffff" outline="0x000000" align="left"/>
	<definition id="sans12" font="vera" size="12" style="bold" color="0xffffff" outline="0x000000" align="left"/>
	<definition id="sans16" font="vera" size="16" style="bold" color="0xffffff" outline="0x000000" align="left"/>
	<tab_menu x="500" y="212" width="200" height="200">
		<tab id="tab_1" label="$MENU_TAB_1"/>
		<tab id="tab_2" label="$MENU_TAB_2"/>
		<tab id="tab_3" label="$MENU_TAB_3"/>
		<tab id="tab_4" label="$MENU_TAB_4"/>
		<group id="tab_1">
			<radio_group x="10" y="10">
				<param type="string" value="fish"/>
				<radio id="1_fish" label="$MENU_1_FISH"/>
				<radio id="2_fish" label="$MENU_2_FISH"/>
				<radio id="0xff0000_fish" label="$MENU_RED_FISH"/>
				<radio id="0x0000ff_fish" label="$MENU_BLUE_FISH"/>
			</radio_group>
		</group>
		<group id="tab_2">
			<checkbox x="10" y="10" label="$MENU_THING_1">
				<param type="string" value="thing 1"/>
			</checkbox>
			<checkbox x="10" y="40" label="$MENU_THING_2">
				<param type="string" value="thing 2"/>
			</checkbox>
		</group>
		<group id="tab_3"/>
		<group id="tab_4"/>
	</tab_menu>
</data>
)";

// The dialogs share their dimmed screen, panel and title; the body differs
// only in its alignment.
const char kDialogTop[] = R"(<?xml version="1.0" encoding="utf-8" ?>
<data>
	<sprite id="black" x="0" y="0" width="100%" height="100%" color="0x88000000"/>
	<chrome id="back" center_x="true" center_y="true" width="400" height="100"/>
	<text id="title" x="0" y="5" width="back.width" text="$POPUP_TITLE_DEFAULT" align="center">
		<anchor x="back.left" x-flush="left" y="back.top" y-flush="top"/>
	</text>
)";

// Makes the body element that follows kDialogTop. It is anchored to title.bottom and sized from
// back.width, both declared in that top part: with the panel 400 wide, back.width-10 makes the
// text 390 wide.
std::string dialogBody(const char* align) {
  // The first piece is wrapped in std::string because a string literal and a plain char pointer
  // cannot be joined with +.
  return std::string(R"(	<text id="body" x="5" y="5" width="back.width-10" text="$POPUP_BODY_DEFAULT" align=")") + align +
         R"(">
		<anchor x="back.left" x-flush="left" y="title.bottom" y-flush="top"/>
	</text>
)";
}

// Closes the data element that kDialogTop opens, so the pieces form valid XML only in the order
// top, body, rest. The params 0, 1 and 2 belong to the buttons and stay the same in every mode,
// while the labels change: btn1 reads $POPUP_CANCEL in 2btn and $POPUP_NO in 3btn. In 1btn the
// single button is a quarter of the panel, 400 * 0.25 = 100 wide.
const char kPopupRest[] = R"(	<button id="btn0" y="-5" label="$POPUP_YES">
		<anchor y="back.bottom" y-flush="bottom"/>
		<param type="int" value="0"/>
	</button>
	<button id="btn1" label="$POPUP_NO">
		<anchor y="btn0.top" y-flush="top"/>
		<param type="int" value="1"/>
	</button>
	<button id="btn2" label="$POPUP_CANCEL">
		<anchor y="btn0.top" y-flush="top"/>
		<param type="int" value="2"/>
	</button>
	<mode id="1btn" is_default="true">
		<show id="btn0"/>
		<hide id="btn1,btn2"/>
		<change id="btn0" label="$POPUP_OK" width="back.width*0.25"/>
		<position id="btn0">
			<anchor x="back.center" x-flush="center"/>
		</position>
	</mode>
	<mode id="2btn">
		<show id="btn0,btn1"/>
		<hide id="btn2"/>
		<align axis="horizontal" spacing="10" resize="true">
			<bounds left="back.left" right="back.right-10"/>
			<objects value="btn0,btn1"/>
		</align>
		<change id="btn0" label="$POPUP_OK"/>
		<change id="btn1" label="$POPUP_CANCEL"/>
	</mode>
	<mode id="3btn">
		<show id="btn0,btn1,btn2"/>
		<align axis="horizontal" spacing="5" resize="true">
			<bounds left="back.left+5" right="back.right-5"/>
			<objects value="btn0,btn1,btn2"/>
		</align>
		<change id="btn0" label="$POPUP_YES"/>
		<change id="btn1" label="$POPUP_NO"/>
		<change id="btn2" label="$POPUP_CANCEL"/>
	</mode>
</data>
)";

// Also closes the data element from kDialogTop. Both buttons have the same anchor, so the modes
// show one of them at most. No mode is marked is_default, so a program has to choose one itself.
// The bar is declared after bar_back and takes its position and width from it, 400 * 0.75 = 300.
const char kLoadingScreenRest[] = R"(	<button id="btn_cancel" y="-5" label="$POPUP_CANCEL">
		<anchor x="back.center" x-flush="center" y="back.bottom" y-flush="bottom"/>
		<param type="String" value="cancel"/>
		<exact_size width="back.width*0.25"/>
	</button>
	<button id="btn_ok" y="-5" label="$POPUP_OK">
		<anchor x="back.center" x-flush="center" y="back.bottom" y-flush="bottom"/>
		<param type="String" value="ok"/>
		<exact_size width="back.width*0.25"/>
	</button>
	<chrome id="bar_back" y="5" src="RAW:brindlekit/brindlekit-ui/img/chrome_inset">
		<anchor x="back.center" x-flush="center" y="body.bottom" y-flush="top"/>
		<exact_size width="back.width*0.75" height="24"/>
	</chrome>
	<chrome id="bar" src="RAW:brindlekit/brindlekit-ui/img/chrome_light">
		<anchor x="bar_back.left" x-flush="left" y="bar_back.top" y-flush="top"/>
		<exact_size width="bar_back.width" height="24"/>
	</chrome>
	<mode id="can_cancel">
		<hide id="btn_ok"/>
		<show id="btn_cancel"/>
		<align axis="horizontal" spacing="10" resize="true">
			<bounds left="back.left" right="back.right-10"/>
			<objects value="btn_cancel"/>
		</align>
	</mode>
	<mode id="no_cancel">
		<hide id="btn_cancel,btn_ok"/>
	</mode>
	<mode id="finished">
		<show id="btn_ok"/>
		<hide id="btn_cancel"/>
		<align axis="horizontal" spacing="10" resize="true">
			<bounds left="back.left" right="back.right-10"/>
			<objects value="btn_ok"/>
		</align>
	</mode>
</data>
)";

// A table inside the function is built at the first call, when the ids from BkUIAssets are needed,
// and not at an uncertain moment during static initialisation.
const std::map<std::string, std::string>& sources() {
  static const std::map<std::string, std::string> table = {
      {BkUIAssets::XML_DEFAULTS_ID + ".xml", kDefaults},
      {BkUIAssets::XML_DEFAULT_POPUP_ID + ".xml", kDialogTop + dialogBody("left") + kPopupRest},
      {BkUIAssets::XML_DEFAULT_LOADING_SCREEN_ID + ".xml", kDialogTop + dialogBody("center") + kLoadingScreenRest},
  };
  return table;
}

}  // namespace

// Copies the keys once and returns the same list from then on, in the sorted order of the map.
const std::vector<std::string>& BkUILayouts::paths() {
  static const std::vector<std::string> list = [] {
    std::vector<std::string> all;
    for (const auto& [path, text] : sources()) all.push_back(path);
    return all;
  }();
  return list;
}

// Keeps only the file name up to its first dot: "a/b/popup.xml" becomes "popup" and then
// "brindlekit.addons.ui.xml.popup". Without a slash, npos + 1 wraps to 0 and the whole path is
// used. Folders do not count, so two layouts with the same file name would share one resource
// name.
std::string BkUILayouts::resourceNameOf(const std::string& path) {
  std::string stem = path.substr(path.find_last_of('/') + 1);
  stem = stem.substr(0, stem.find('.'));
  return BkAssets::resourceNameOf("file", "brindlekit.addons.ui.xml." + stem);
}

std::optional<std::string> BkUILayouts::sourceOf(const std::string& path) {
  auto found = sources().find(path);
  if (found == sources().end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> BkUILayouts::textOf(const std::string& path) {
  // Loaded by id through the layout folder or by its own path ("raw:").
  const std::string folder = "assets/xml/";
  // rfind with start 0 matches only at the front, so this is a prefix test: "assets/xml/a.xml" is
  // looked up as "a.xml", and other paths are looked up unchanged.
  auto found = sources().find(path.rfind(folder, 0) == 0 ? path.substr(folder.size()) : path);
  if (found == sources().end()) return std::nullopt;
  const std::string& source = found->second;
  // The unstripped path will do here, since resourceNameOf drops the folders anyway. The lambda
  // may hold a reference because the text lives in the static table.
  return BkAssets::embeddedText(resourceNameOf(path), [&source] { return source; });
}

}  // namespace brindlekit
