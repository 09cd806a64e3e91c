// U's object, geometry and array helpers, U and the text looks reached by
// name, font definitions with their text format, and the radio group's
// label styles.
#include <gtest/gtest.h>

#include <filesystem>

#include "brindlekit/BkObject.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIRadioGroup.h"
#include "brindlekit/addons/ui/BkUISpriteButton.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/CheckStyle.h"
#include "brindlekit/addons/ui/FontDef.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/math/BkPoint.h"
#include "display/text/TextField.h"
#include "runtime/AnonObject.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "tests/brindlekit/addons/ui/UILayoutFixture.h"

namespace brindlekit::test {
namespace {

using Helpers = UILayoutTest;
using rt::Dynamic;

// Exercises the UI helpers along two routes: direct C++ calls, and calls by name, where a class is
// looked up by its full name and arguments and results travel as Dynamic values. The second route
// shows that names, default arguments and conversions hold up for callers that know nothing of the
// C++ types. Each test builds its own objects and leaves nothing for the next one. The layout
// fixture's own loader is needed only by the last test, which reads a radio group from XML.
rt::Ref<BkObject> objectBox(double x, double y, double w, double h) {
  auto object = rt::make<BkObject>(x, y, w, h);
  return object;
}

// rt::Args is made from a pointer and a count, so the values must stay alive during the call;
// taking the vector by value sees to that. The class is looked up anew on each call.
Dynamic callU(const char* name, std::vector<Dynamic> args) {
  return rt::Reflect::callMethod(Dynamic(rt::Type::resolveClass("brindlekit.addons.ui.U")), name,
                                 rt::Args(args.data(), args.size()));
}

TEST_F(Helpers, FieldsAndBounds) {
  auto object = rt::make<rt::AnonObject>();
  // A field that is present but null counts as missing, so asking for it with a default of 5 gives
  // 5.
  object->set("w", Dynamic());
  object->set("h", Dynamic(3));
  EXPECT_EQ(U::field(Dynamic(object), "w", Dynamic(5)).toInt(), 5);
  EXPECT_EQ(U::field(Dynamic(object), "missing", Dynamic(5)).toInt(), 5);
  EXPECT_EQ(U::field(Dynamic(object), "h", Dynamic(5)).toInt(), 3);
  // The default covers a missing field, not a missing object: a null object gives null back.
  EXPECT_TRUE(U::field(Dynamic(), "h", Dynamic(5)).isNull());

  auto bounds = rt::make<rt::AnonObject>();
  bounds->set("min_width", Dynamic(50));
  bounds->set("max_height", Dynamic(300));
  // The width 10 is raised to the minimum 50 and the height 400 is lowered to the maximum 300. The
  // sides without a bound stay open.
  rt::Ref<BkPoint> p = U::conformToBounds(rt::make<BkPoint>(10, 400), Dynamic(bounds));
  EXPECT_EQ(p->x(), 50);
  EXPECT_EQ(p->y(), 300);
  bounds->set("max_width", Dynamic(20));  // a maximum below the minimum wins
  // The minimum would lift 10 to 50, but the maximum of 20 has the last word.
  EXPECT_EQ(U::conformToBounds(rt::make<BkPoint>(10, 10), Dynamic(bounds))->x(), 20);
  p = U::conformToBounds(rt::make<BkPoint>(10, 400), Dynamic(rt::make<rt::AnonObject>()));
  EXPECT_EQ(p->x(), 10);
  EXPECT_EQ(p->y(), 400);
}

TEST_F(Helpers, GeometryTable) {
  auto panel = objectBox(0, 0, 200, 100);
  auto label = objectBox(0, 0, 50, 20);
  // Half the free space goes on each side: (200 - 50) / 2 is 75 and (100 - 20) / 2 is 40.
  U::center(*panel, *label);
  EXPECT_EQ(label->x, 75);
  EXPECT_EQ(label->y, 40);
  // y is moved off the centred 40 first; otherwise the next call could centre it again without the
  // check noticing.
  label->set_y(0);
  U::center(*panel, *label, true, false);
  EXPECT_EQ(label->y, 0);

  // Both boxes are 10 wide and the first starts at 0, so edges that just touch at 10 still count
  // as a hit. A factor of 1.2 stretches the reach to 12, which takes in 10.5 but not 12.1.
  const struct {
    double bx;
    double factor;
    bool meets;
  } boxes[] = {{10, 1, true}, {10.5, 1, false}, {10.5, 1.2, true}, {12.1, 1.2, false}};
  for (const auto& c : boxes) {
    auto a = objectBox(0, 0, 10, 10);
    auto b = objectBox(c.bx, 0, 10, 10);
    EXPECT_EQ(c.factor == 1 ? U::aabb_test(*a, *b) : U::aabb_test_mult(*a, *b, c.factor, c.factor), c.meets)
        << c.bx << " " << c.factor;
  }
  // The point (3, 4) is exactly 5 from the centre, and a point on the circle counts as inside.
  // With 4.1 the distance is about 5.08.
  EXPECT_TRUE(U::point_circle_test(3, 4, 0, 0, 5));
  EXPECT_FALSE(U::point_circle_test(3, 4.1, 0, 0, 5));

  // The objects are 3 apart on x, yet the result is 1: only the sign of the first position minus
  // the second is kept.
  rt::Ref<BkPoint> direction = U::obj_direction(*objectBox(5, 1, 1, 1), *objectBox(2, 1, 1, 1));
  EXPECT_EQ(direction->x(), 1);
  EXPECT_EQ(direction->y(), 0);  // level on that axis
  direction->put();

  std::string order;
  // Both ends are included and x runs fastest, so the points come row by row.
  for (const rt::Ref<BkPoint>& point : U::getLocList(0, 0, 1, 1)) {
    order += std::to_string(static_cast<int>(point->x())) + std::to_string(static_cast<int>(point->y())) + " ";
  }
  EXPECT_EQ(order, "00 10 01 11 ");
  // A start beyond its end on one axis gives an empty list; the range is not turned round.
  EXPECT_TRUE(U::getLocList(0, 2, 1, 1).empty());
}

TEST_F(Helpers, ButtonLabelsAndArrays) {
  auto textButton = rt::make<BkUIButton>(0, 0, std::string("Old"));
  U::setButtonLabel(textButton.get(), "New");
  EXPECT_EQ(textButton->getLabel()->text, "New");
  auto group = rt::make<BkSpriteGroup>();
  auto icon = rt::make<BkSprite>();
  auto caption = rt::make<BkText>(0, 0, 50, std::string("Was"));
  group->add(icon);
  group->add(caption);
  auto spriteButton = rt::make<BkUISpriteButton>(0, 0, group);
  // The sprite button has no label of its own here; the text is found among the members of its
  // group, past the icon.
  U::setButtonLabel(spriteButton.get(), "Now");
  EXPECT_EQ(caption->text, "Now");
  auto check = rt::make<BkUICheckBox>(0, 0, Dynamic(), Dynamic(), std::string("Box"));
  // A check box is not one of the kinds this helper relabels, so the call passes without effect
  // and its text stays.
  U::setButtonLabel(check.get(), "ignored");
  EXPECT_EQ(check->button->getLabel()->text, "Box");

  auto inner = rt::make<rt::DynamicArray>();
  auto sprite = rt::make<BkSprite>();
  inner->push(Dynamic(sprite));
  auto outer = rt::make<rt::DynamicArray>();
  outer->push(Dynamic(inner));
  outer->push(Dynamic(std::string("text")));
  // A null array is accepted and ignored.
  U::clearArraySoft(nullptr);
  // The copy has its own item list but shares the items. Emptying it softly must neither destroy
  // the sprite nor empty outer, which is still needed for the hard clear below.
  auto soft = U::copy_shallow_arr(outer.get());
  U::clearArraySoft(soft.get());
  EXPECT_TRUE(soft->items.empty());
  EXPECT_TRUE(sprite->exists);
  U::clearArray(outer.get());
  EXPECT_TRUE(outer->items.empty());
  EXPECT_TRUE(inner->items.empty());
  EXPECT_FALSE(sprite->exists);  // destroyed all the way down
  U::destroyThing(Dynamic(42));   // plain values are left alone

  std::optional<std::vector<int32_t>> source = std::vector<int32_t>{1, 2, 3};
  auto copy = U::copy_shallow_arr_i(source);
  // The fourth number goes into the copy alone, so the source still holds three.
  copy->push_back(4);
  EXPECT_EQ(source->size(), 3u);
  // No list in gives no list out, which is different from an empty one.
  EXPECT_FALSE(U::copy_shallow_arr_i(std::nullopt));
}

TEST_F(Helpers, EveryStaticOfUIsReachableByName) {
  // Each name must be found as a static of the class by exactly this spelling; a helper that is
  // renamed or not registered fails here with its name in the message.
  const char* names[] = {
      "xml_str", "xml_name", "xml_color", "xml_iArray", "xml_fArray", "xml_strArray", "xml_colorArray",
      "perc_to_float", "isStrNum", "isStrInt", "isStrFloat", "xml_f", "xml_i", "xml_pt", "boolify", "pointify",
      "compareStringVars", "xml_bool", "xml_gfx", "center", "test_int", "test_float", "padDigits",
      "conformToBounds", "parseHex", "hexChar2dec", "hex2dec", "hex2rgb", "applyResize", "rgb2hex", "interpolate",
      "getLocList", "disposeXML", "copyAccess", "copyXml", "readXml", "readAccess", "fixSlash", "endline", "slash",
      "writeXml", "getXML", "json", "field", "xml", "clearArraySoft", "clearArray", "destroyThing", "fontStr",
      "font", "_font", "fsx", "fs", "FU", "FUL", "getBmp", "checkVuskdef", "copy_shallow_arr", "copy_arr_arr_i",
      "copy_shallow_arr_i", "copy_shallow_arr_str", "FU_", "xml_blend", "blendModeFromString", "scaleTileBmp",
      "scaleAndStoreTileset", "loadScaledImage", "loadImageScaleToHeight", "loadMonoScaledImage", "gfx",
      "bmpToArrayIntLayer", "bmpToCSVLayer", "get_gfx", "sfx", "intStr_to_arr", "intStr_to_arrStr", "dirStr",
      "obj_direction", "circle_test", "point_circle_test", "aabb_test_mult", "aabb_test", "bitStringDimensions",
      "splitBitString", "getShortTextFromBkKeyText", "getBkKeyTextFromShortText", "formatXml", "strCase",
      "unparentXML", "setButtonLabel", "getMatrix"};
  const rt::ClassInfo* u = rt::Type::resolveClass("brindlekit.addons.ui.U");
  // Stops the test when the class is unknown, since the loop below uses the pointer.
  ASSERT_TRUE(u);
  for (const char* name : names) EXPECT_TRUE(u->findStatic(name)) << name;

  // XML elements travel as text; absent arguments take their defaults.
  EXPECT_EQ(callU("xml_str", {Dynamic(std::string(R"(<e label="Hi"/>)")), Dynamic(std::string("label"))}).toString(),
            "Hi");
  EXPECT_EQ(callU("xml_i", {Dynamic(std::string("<e/>")), Dynamic(std::string("n")), Dynamic(5)}).toInt(), 5);
  // The width counts missing digits, not characters: 5 lacks two of three digits, and each is
  // filled with the whole "ab", which gives five characters.
  EXPECT_EQ(callU("padDigits", {Dynamic(5), Dynamic(3), Dynamic(std::string("ab"))}).toString(), "abab5");
  // The folders come after the file name in the arguments but before it in the path, in the order
  // given.
  EXPECT_EQ(callU("gfx", {Dynamic(std::string("button")), Dynamic(std::string("ui")), Dynamic(std::string("chrome"))})
                .toString(),
            "assets/gfx/ui/chrome/button.png");
  EXPECT_EQ(callU("copyXml", {Dynamic(std::string(R"(<a x="1"><b/></a>)"))}).toString(), R"(<a x="1"><b/></a>)");
  // XML that does not parse raises an error instead of giving an empty result or the default.
  EXPECT_THROW(callU("xml_str", {Dynamic(std::string("<e")), Dynamic(std::string("a"))}), rt::Error);
  // Files reached by name stay inside the game's folder.
  for (const char* path : {"../outside.xml", "/tmp/outside.xml"}) {
    // Both a path that climbs out with ".." and an absolute one are refused, for writing and for
    // reading.
    EXPECT_THROW(callU("writeXml", {Dynamic(std::string("<a/>")), Dynamic(std::string(path))}), rt::Error) << path;
    EXPECT_THROW(callU("readXml", {Dynamic(std::string(path))}), rt::Error) << path;
  }
  // The refusal has to come before the file is opened for writing, so nothing may be left behind.
  EXPECT_FALSE(std::filesystem::exists("../outside.xml"));
}

TEST_F(Helpers, FontDefinitionsCarryATextFormat) {
  FontDef font("arial", ".ttf", "assets/fonts/arialb.ttf");
  EXPECT_EQ(font.get_size(), 0);  // no size in the format yet
  font.set_size(14);
  EXPECT_EQ(font.format->size.value_or(0), 14);
  font.format->color = 0xFF336699u;
  font.format->leading = 3;
  // The style is exclusive: setting italic also sets bold to false. It changes the file name too,
  // from the "b" ending to the "i" ending that the copy shows further down.
  font.setFontStyle("italic");
  EXPECT_TRUE(font.format->italic.value_or(false));
  // The fallback is true, so a bold that was never set would fail the check as well.
  EXPECT_FALSE(font.format->bold.value_or(true));
  rt::Ref<FontDef> copy = font.clone();
  // format and border are held by reference, so a clone that copied only the references would
  // change the original here.
  copy->format->color = 0;
  copy->border->size = 9;
  EXPECT_EQ(font.format->color.value_or(0), 0xFF336699u);  // the copy has its own format and border
  EXPECT_EQ(font.border->size, 1);
  EXPECT_EQ(copy->get_size(), 14);
  EXPECT_EQ(copy->file, "assets/fonts/ariali.ttf");

  auto text = rt::make<BkUIText>(0, 0, 100, std::string("Look"));
  font.file.clear();
  font.format->align = display::TextFormatAlign::Right;
  font.applyBk(*text);
  EXPECT_EQ(text->get_size(), 14);
  // The mask leaves the alpha byte out and compares only red, green and blue.
  EXPECT_EQ(text->color & 0xFFFFFF, 0x336699u);
  EXPECT_EQ(text->get_alignment(), "right");
  // The leading is read from the inner text field's default format, which shows that applying the
  // font reaches down to it.
  EXPECT_EQ(text->textField->defaultTextFormat()->leading.value_or(0), 3);

  text->set_borderStyle(BkTextBorderStyle::SHADOW);
  text->set_borderColor(0xFF00FF00u);
  // The way back: size, alignment and border are read from the text into a new definition, so what
  // was applied or set above must come out again.
  rt::Ref<FontDef> read = FontDef::copyFromBkText(*text);
  EXPECT_EQ(read->format->size.value_or(0), 14);
  EXPECT_TRUE(read->format->align == display::TextFormatAlign::Right);
  EXPECT_EQ(read->border->style, BkTextBorderStyle::SHADOW);
  EXPECT_EQ(read->border->color, 0xFF00FF00u);
  EXPECT_NE(read->toString().find("size:14"), std::string::npos) << read->toString();

  font.fromStr("nothing", 4);  // too deep: nothing changes
  EXPECT_EQ(font.name, "arial");
}

TEST_F(Helpers, FontDefsAndBordersByName) {
  // Only the name is passed; the remaining constructor arguments have to take their defaults.
  const Dynamic fontArgs[] = {Dynamic(std::string("vera"))};
  Dynamic font = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.addons.ui.FontDef"), rt::Args(fontArgs, 1));
  rt::Reflect::setProperty(font, "size", Dynamic(12));
  // size on the font and size on its format are one value seen from two places, so setting the
  // first must show in the second.
  EXPECT_EQ(rt::Reflect::getProperty(font, "size").toInt(), 12);
  Dynamic format = rt::Reflect::getProperty(font, "format");
  EXPECT_EQ(rt::Reflect::getProperty(format, "size").toInt(), 12);
  // The alignment is an enum in C++ but goes in and comes out as a string when used by name.
  rt::Reflect::setProperty(format, "align", Dynamic(std::string("center")));
  EXPECT_EQ(rt::Reflect::getProperty(format, "align").toString(), "center");
  Dynamic copy = rt::Reflect::callMethod(font, "clone", rt::Args());
  // Compares the objects themselves, not their contents: a clone made by name must have a format
  // of its own too.
  EXPECT_NE(rt::Reflect::getProperty(copy, "format"), format);
  const Dynamic borderXml[] = {Dynamic(std::string(R"(<e shadow="red"/>)"))};
  Dynamic fromXml = rt::Reflect::callMethod(Dynamic(rt::Type::resolveClass("brindlekit.addons.ui.BorderDef")),
                                            "fromXML", rt::Args(borderXml, 1));
  // The shadow attribute alone selects the style, and by name the enum value is read as a plain
  // number.
  EXPECT_EQ(rt::Reflect::getProperty(fromXml, "style").toInt(), static_cast<int>(BkTextBorderStyle::SHADOW));
  auto text = rt::make<BkText>(0, 0, 50, std::string("t"));
  // Needs a name because the argument list is built from its address.
  const Dynamic target(text);
  rt::Reflect::callMethod(font, "apply", rt::Args(&target, 1));
  EXPECT_EQ(text->get_size(), 12);
  // The second argument should be a font definition. A plain string in its place is treated as no
  // font, without an error, and the colour before it is still taken.
  const Dynamic styleArgs[] = {Dynamic(0xFFFFFF), Dynamic(std::string("not a font"))};
  Dynamic style = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.addons.ui.CheckStyle"),
                                           rt::Args(styleArgs, 2));
  EXPECT_TRUE(rt::Reflect::getProperty(style, "font").isNull());
  EXPECT_EQ(rt::Reflect::getProperty(style, "checkColor").toInt(), 0xFFFFFF);
}

TEST_F(Helpers, RadioGroupsStyleTheirRadios) {
  auto radios = rt::make<BkUIRadioGroup>(0, 0, std::vector<std::string>{"a"}, std::vector<std::string>{"A"});
  EXPECT_FALSE(radios->activeStyle);  // one radio: nothing to copy yet
  // With a second radio the group has a label to read its look from, so the active style appears
  // now.
  radios->updateRadios({"a", "b"}, {"A", "B"});
  ASSERT_TRUE(radios->activeStyle);
  EXPECT_EQ(radios->activeStyle->checkColor.value_or(0), 0xFFFFFFu);
  EXPECT_TRUE(radios->activeStyle->font);

  // Only the label colour is given. The values left out are empty, meaning not set by this style.
  auto grey = rt::make<CheckStyle>(std::nullopt, nullptr, std::nullopt, 0xFF808080u);
  radios->set_inactiveStyle(grey);
  // Making the radio inactive switches its label to the inactive style, here grey; its alpha is
  // masked off in the check.
  radios->setRadioActive(1, false);
  EXPECT_EQ(radios->getRadios()[1]->button->getLabel()->color & 0xFFFFFF, 0x808080u);

  // The text element inside the radio_group describes how the labels look, so its size and colour
  // must end up in the active style.
  auto ui = layout(R"(<data><radio_group id="side"><text size="12" color="0xff00ff00"/>
      <radio id="l" label="L"/><radio id="r" label="R"/></radio_group></data>)");
  auto* loaded = dynamic_cast<BkUIRadioGroup*>(ui->getAsset("side").get());
  // Ends the test if the asset is missing, is of another type or has no style, because the checks
  // below follow those pointers.
  ASSERT_TRUE(loaded && loaded->activeStyle);
  EXPECT_EQ(loaded->activeStyle->font->get_size(), 12);
  EXPECT_EQ(loaded->activeStyle->color.value_or(0) & 0xFFFFFF, 0x00FF00u);
}

}  // namespace
}  // namespace brindlekit::test
