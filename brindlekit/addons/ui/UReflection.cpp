/*
 * Makes the static functions of U callable by name, through wrappers that read loosely typed
 * positional arguments, call the typed function and wrap its result. registerClass creates one
 * builder and hands it to a series of functions, each adding a group of related methods to the
 * same class. XML elements cross this border as text: UXmlArgument reads them on the way in and
 * textOf writes them on the way out. Missing or null arguments mostly take the defaults given in
 * the wrappers, while the wrappers that need a particular object raise an error. The names of the
 * Rounding values are registered here as well, both with the class and before a mode is turned
 * into text.
 */
#include "brindlekit/addons/ui/UReflection.h"

#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/Rounding.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/addons/ui/ToolkitEnumValue.h"
#include "brindlekit/addons/ui/UIReflectionSupport.h"
#include "brindlekit/addons/ui/UXmlArgument.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/DisplayValueMembers.h"
#include "display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/SafePath.h"

namespace brindlekit {

namespace {

using rt::Args;
using rt::Dynamic;
using ui_reflection::arg;
using ui_reflection::argOr;
using ui_reflection::instanceArg;
using ui_reflection::numberArg;
using ui_reflection::registered;
using ui_reflection::textArg;

using ui_reflection::optionalTextArg;
// Reads the number as a double first, so a caller may pass 3.0 where an integer is meant. A
// missing or null argument takes the fallback.
int32_t integer(Args a, size_t i, int32_t fallback = 0) { return U::trunc32(numberArg(a, i, fallback)); }
bool flag(Args a, size_t i, bool fallback) { return argOr<bool>(a, i, fallback); }

// An empty result reaches the caller as null, which keeps "nothing found" apart from a real 0 or
// an empty text.
template <class T>
Dynamic optional(const std::optional<T>& value) {
  return value ? rt::toDynamic(*value) : Dynamic();
}
// For functions that take references and so cannot be handed null. The message counts from 1, so
// index 0 is reported as argument 1. The returned reference owns nothing: the caller's argument
// has to keep the object alive during the call.
template <class T>
T& required(Args a, size_t i, const char* what) {
  T* found = instanceArg<T>(a, i);
  if (!found) throw rt::Error(std::string("U: argument ") + std::to_string(i + 1) + " must be " + what);
  return *found;
}
// Null stays apart from an empty list, so a function that copies lists can give null back for
// null.
std::optional<std::vector<int32_t>> intList(Args a, size_t i) {
  return arg(a, i).isNull() ? std::nullopt : std::optional(rt::fromDynamic<std::vector<int32_t>>(arg(a, i)));
}
std::optional<std::vector<std::string>> textList(Args a, size_t i) {
  return arg(a, i).isNull() ? std::nullopt : std::optional(rt::fromDynamic<std::vector<std::string>>(arg(a, i)));
}
// A document that could not be loaded becomes null; otherwise the caller gets the element as text.
Dynamic loadedText(const LoadedXml& loaded) { return loaded ? UXmlArgument::textOf(loaded.node) : Dynamic(); }

// A file path from a caller by name: kept inside the game's folder.
std::string gamePath(Args a, size_t i) {
  const std::string path = textArg(a, i);
  // The test comes before the next line dereferences the normalized path, and a refused path
  // raises an error before the file function that asked for it is called.
  if (!rt::SafePath::isSafe(path)) throw rt::Error("U: the path \"" + path + "\" leaves the game's folder");
  return *rt::SafePath::normalize(path);
}

using Reader = Dynamic (*)(Args);

// Attribute readers: (element text, attribute, ...).
void addReaders(rt::ClassBuilder<U>& b) {
  // In the wrappers below, x is a named local because its node is used during the call to U, so it
  // has to outlive that call. The text behind c_str() is a temporary that lasts until the end of
  // the same full expression, which is just long enough for the function to read it.
  b.staticMethod("xml_str",
                 [](Args a) {
                   UXmlArgument x(arg(a, 0));
                   return Dynamic(U::xml_str(x.node(), textArg(a, 1).c_str(), flag(a, 2, false), textArg(a, 3)));
                 })
      .staticMethod("xml_name",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return Dynamic(U::xml_name(x.node()));
                    })
      .staticMethod("xml_color",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      std::optional<uint32_t> fallback;
                      // The fallback stays empty unless one is passed, so the caller can get null
                      // for a missing colour instead of a number that looks like one.
                      if (!arg(a, 3).isNull()) fallback = rt::fromDynamic<uint32_t>(arg(a, 3));
                      // The caller's third argument is not read: true is passed in its place, and
                      // the fallback is still taken from the fourth position.
                      return optional(U::xml_color(x.node(), textArg(a, 1).c_str(), true, fallback));
                    })
      .staticMethod("xml_iArray",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return optional(U::xml_iArray(x.node(), textArg(a, 1).c_str()));
                    })
      .staticMethod("xml_fArray",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return optional(U::xml_fArray(x.node(), textArg(a, 1).c_str()));
                    })
      .staticMethod("xml_strArray",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      // The flag is on unless the caller turns it off, and a missing fourth
                      // argument is passed as no list rather than as an empty one.
                      return optional(U::xml_strArray(x.node(), textArg(a, 1).c_str(), flag(a, 2, true), textList(a, 3)));
                    })
      .staticMethod("xml_colorArray",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return optional(U::xml_colorArray(x.node(), textArg(a, 1).c_str()));
                    })
      .staticMethod("perc_to_float", [](Args a) { return Dynamic(U::perc_to_float(textArg(a, 0))); })
      .staticMethod("isStrNum", [](Args a) { return Dynamic(U::isStrNum(textArg(a, 0))); })
      .staticMethod("isStrInt", [](Args a) { return Dynamic(U::isStrInt(textArg(a, 0))); })
      .staticMethod("isStrFloat", [](Args a) { return Dynamic(U::isStrFloat(textArg(a, 0))); })
      .staticMethod("xml_f",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return Dynamic(U::xml_f(x.node(), textArg(a, 1).c_str(), numberArg(a, 2)));
                    })
      .staticMethod("xml_i",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return Dynamic(U::xml_i(x.node(), textArg(a, 1).c_str(), integer(a, 2)));
                    })
      .staticMethod("xml_pt",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return Dynamic(U::xml_pt(x.node(), textArg(a, 1).c_str(),
                                               rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 2))));
                    })
      .staticMethod("boolify", [](Args a) { return Dynamic(U::boolify(optionalTextArg(a, 0))); })
      .staticMethod("pointify", [](Args a) { return Dynamic(U::pointify(optionalTextArg(a, 0))); })
      .staticMethod("compareStringVars",
                    [](Args a) {
                      // Without a fourth argument the two texts are compared with "==".
                      return Dynamic(U::compareStringVars(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3, "==")));
                    })
      .staticMethod("xml_bool",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return Dynamic(U::xml_bool(x.node(), textArg(a, 1).c_str(), flag(a, 2, false)));
                    })
      .staticMethod("xml_gfx", [](Args a) {
        UXmlArgument x(arg(a, 0));
        return Dynamic(U::xml_gfx(x.node(), textArg(a, 1).c_str()));
      });
}

void addGeometryAndColours(rt::ClassBuilder<U>& b) {
  b.staticMethod("center",
                 [](Args a) {
                   // Both objects must be real ones, or an error names the position at fault. Both
                   // axes are centred unless a flag turns one off, and it is the second object
                   // that moves.
                   U::center(required<BkObject>(a, 0, "an object"), required<BkObject>(a, 1, "an object"),
                             flag(a, 2, true), flag(a, 3, true));
                   return Dynamic();
                 })
      .staticMethod("test_int",
                    [](Args a) { return Dynamic(U::test_int(integer(a, 0), textArg(a, 1), integer(a, 2))); })
      .staticMethod("test_float",
                    [](Args a) { return Dynamic(U::test_float(numberArg(a, 0), textArg(a, 1), integer(a, 2))); })
      .staticMethod("padDigits",
                    [](Args a) { return Dynamic(U::padDigits(integer(a, 0), integer(a, 1), textArg(a, 2, "0"))); })
      .staticMethod("conformToBounds",
                    [](Args a) {
                      // The bounds are passed on untyped because conformToBounds looks up its
                      // limits by field name, so any object with such fields will do.
                      return Dynamic(U::conformToBounds(rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 0)), arg(a, 1)));
                    })
      .staticMethod("parseHex",
                    [](Args a) {
                      // As with xml_color, the second argument is not read and true is passed in
                      // its place. The fallback colour is 0 when none is given.
                      return Dynamic(U::parseHex(textArg(a, 0), true, flag(a, 2, false),
                                                 arg(a, 3).isNull() ? 0u : rt::fromDynamic<uint32_t>(arg(a, 3))));
                    })
      .staticMethod("hexChar2dec", [](Args a) { return Dynamic(U::hexChar2dec(textArg(a, 0))); })
      .staticMethod("hex2dec", [](Args a) { return Dynamic(U::hex2dec(textArg(a, 0))); })
      .staticMethod("hex2rgb", [](Args a) { return rt::toDynamic(U::hex2rgb(integer(a, 0))); })
      .staticMethod("applyResize",
                    [](Args a) {
                      // A missing ratio reads as 0, which applyResize takes as no correction; it
                      // then only raises sides below one pixel to 1.
                      return Dynamic(U::applyResize(numberArg(a, 0), integer(a, 1), numberArg(a, 2), numberArg(a, 3),
                                                    rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 4))));
                    })
      .staticMethod("rgb2hex",
                    [](Args a) { return Dynamic(U::rgb2hex(integer(a, 0), integer(a, 1), integer(a, 2))); })
      .staticMethod("interpolate",
                    [](Args a) {
                      return Dynamic(U::interpolate(rt::fromDynamic<uint32_t>(arg(a, 0)),
                                                    rt::fromDynamic<uint32_t>(arg(a, 1)), numberArg(a, 2)));
                    })
      .staticMethod("getLocList", [](Args a) {
        // Missing corners read as 0, so a call without arguments gives the single point (0, 0).
        return rt::toDynamic(U::getLocList(integer(a, 0), integer(a, 1), integer(a, 2), integer(a, 3)));
      });
}

void addXmlDocuments(rt::ClassBuilder<U>& b) {
  // Callers by name hold XML as text, so there is no document for them to release, and the call is
  // accepted and does nothing.
  b.staticMethod("disposeXML", [](Args) { return Dynamic(); })
      .staticMethod("copyAccess",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      // Reading the element and writing it out again already yields an independent
                      // text, which is why copyAccess and copyXml have the same body.
                      return UXmlArgument::textOf(x.node());
                    })
      .staticMethod("copyXml",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return UXmlArgument::textOf(x.node());
                    })
      .staticMethod("readXml", [](Args a) { return loadedText(U::readXml(gamePath(a, 0))); })
      .staticMethod("readAccess", [](Args a) { return loadedText(U::readAccess(gamePath(a, 0))); })
      .staticMethod("fixSlash", [](Args a) { return Dynamic(U::fixSlash(textArg(a, 0))); })
      .staticMethod("endline", [](Args) { return Dynamic(U::endline()); })
      .staticMethod("slash", [](Args) { return Dynamic(U::slash()); })
      .staticMethod("writeXml",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      // The path is worked out before writeXml is entered, so a path outside the
                      // game's folder raises an error and nothing is written. Both flags are on by
                      // default.
                      U::writeXml(x.node(), gamePath(a, 1), flag(a, 2, true), flag(a, 3, true));
                      return Dynamic();
                    })
      .staticMethod("getXML", [](Args a) { return loadedText(U::getXML(textArg(a, 0), textArg(a, 1))); })
      .staticMethod("json",
                    [](Args a) { return U::json(textArg(a, 0), textArg(a, 1, "json"), textArg(a, 2, "assets/json/")); })
      .staticMethod("field", [](Args a) { return U::field(arg(a, 0), textArg(a, 1), arg(a, 2)); })
      .staticMethod("xml", [](Args a) {
        // With only a name given, this looks for the extension "xml" under "assets/xml/" and asks
        // for the first element. A document that does not load gives null.
        const LoadedXml loaded = U::xml(textArg(a, 0), textArg(a, 1, "xml"), flag(a, 2, true), textArg(a, 3, "assets/xml/"));
        if (!loaded) return Dynamic();
        // Without the first-element flag the whole document is given.
        return loaded.node.type() == pugi::node_document ? Dynamic(U::printXml(loaded.node)) : UXmlArgument::textOf(loaded.node);
      });
}

void addArraysFontsAndText(rt::ClassBuilder<U>& b) {
  b.staticMethod("clearArraySoft",
                 [](Args a) {
                   // Something that is not an array is passed on as a null pointer, which
                   // clearArraySoft ignores, so a wrong argument has no effect and raises no
                   // error.
                   U::clearArraySoft(arg(a, 0).isArray() ? arg(a, 0).asArray().get() : nullptr);
                   return Dynamic();
                 })
      .staticMethod("clearArray",
                    [](Args a) {
                      // Takes the same route for wrong arguments, but here the contents are
                      // destroyed too, including those of nested arrays.
                      U::clearArray(arg(a, 0).isArray() ? arg(a, 0).asArray().get() : nullptr);
                      return Dynamic();
                    })
      .staticMethod("destroyThing",
                    [](Args a) {
                      U::destroyThing(arg(a, 0));
                      return Dynamic();
                    })
      .staticMethod("fontStr", [](Args a) { return Dynamic(U::fontStr(textArg(a, 0), textArg(a, 1))); })
      .staticMethod("font", [](Args a) { return Dynamic(U::font(textArg(a, 0), textArg(a, 1), textArg(a, 2, ".ttf"))); })
      .staticMethod("_font", [](Args a) { return Dynamic(U::_font(textArg(a, 0), textArg(a, 1))); })
      .staticMethod("fsx", [](Args a) { return Dynamic(U::fsx(textArg(a, 0))); })
      .staticMethod("fs", [](Args a) { return Dynamic(U::fs(textArg(a, 0))); })
      .staticMethod("FU", [](Args a) { return Dynamic(U::FU(textArg(a, 0))); })
      .staticMethod("FUL", [](Args a) { return Dynamic(U::FUL(textArg(a, 0))); })
      .staticMethod("getBmp", [](Args a) { return Dynamic(U::getBmp(arg(a, 0))); })
      .staticMethod("checkVuskdef", [](Args a) { return Dynamic(U::checkVuskdef(textArg(a, 0))); })
      .staticMethod("copy_shallow_arr",
                    [](Args a) {
                      // The type is tested first because asArray is only meaningful on an array;
                      // other values, null among them, give null.
                      return arg(a, 0).isArray() ? Dynamic(U::copy_shallow_arr(arg(a, 0).asArray().get())) : Dynamic();
                    })
      .staticMethod("copy_arr_arr_i",
                    [](Args a) {
                      // Null has to be answered here: the next line converts the argument to
                      // nested lists and then dereferences the copy.
                      if (arg(a, 0).isNull()) return Dynamic();
                      return rt::toDynamic(*U::copy_arr_arr_i(rt::fromDynamic<std::vector<std::vector<int32_t>>>(arg(a, 0))));
                    })
      .staticMethod("copy_shallow_arr_i", [](Args a) { return optional(U::copy_shallow_arr_i(intList(a, 0))); })
      .staticMethod("copy_shallow_arr_str", [](Args a) { return optional(U::copy_shallow_arr_str(textList(a, 0))); })
      .staticMethod("FU_", [](Args a) { return Dynamic(U::FU_(textArg(a, 0))); })
      .staticMethod("xml_blend",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return Dynamic(U::xml_blend(x.node(), textArg(a, 1).c_str()));
                    })
      .staticMethod("blendModeFromString", [](Args a) { return Dynamic(U::blendModeFromString(textArg(a, 0))); });
}

void addBitmaps(rt::ClassBuilder<U>& b) {
  b.staticMethod("scaleTileBmp",
                 [](Args a) {
                   // A target size left out is passed as -1, the value that tells scaleTileBmp to
                   // work that side out from the scale and the tile size. Smoothing is on unless
                   // turned off.
                   return Dynamic(U::scaleTileBmp(textArg(a, 0), numberArg(a, 1), integer(a, 2), integer(a, 3),
                                                  integer(a, 4, -1), integer(a, 5, -1), flag(a, 6, true)));
                 })
      .staticMethod("scaleAndStoreTileset",
                    [](Args a) {
                      // Uses the same defaults as scaleTileBmp, but returns the cache key in place
                      // of the bitmap.
                      return Dynamic(U::scaleAndStoreTileset(textArg(a, 0), numberArg(a, 1), integer(a, 2), integer(a, 3),
                                                             integer(a, 4, -1), integer(a, 5, -1), flag(a, 6, true)));
                    })
      .staticMethod("loadScaledImage",
                    [](Args a) {
                      // A side left out reads as 0, which is refused as out of range once the
                      // image is found. To keep the source's own side a caller has to pass a
                      // negative number.
                      return optional(U::loadScaledImage(textArg(a, 0), numberArg(a, 1), numberArg(a, 2), flag(a, 3, true)));
                    })
      .staticMethod("loadImageScaleToHeight",
                    [](Args a) {
                      // By default the source comes from the assets with smoothing on; only an
                      // explicit fourth argument makes the cache the place to look.
                      return optional(U::loadImageScaleToHeight(textArg(a, 0), numberArg(a, 1), flag(a, 2, true),
                                                                flag(a, 3, false)));
                    })
      .staticMethod("loadMonoScaledImage",
                    [](Args a) {
                      // The scale has no useful default: left out it reads as 0, and
                      // loadMonoScaledImage raises an error for it if the image exists.
                      return optional(U::loadMonoScaledImage(textArg(a, 0), numberArg(a, 1), flag(a, 2, true),
                                                             flag(a, 3, false), flag(a, 4, false)));
                    })
      .staticMethod("gfx",
                    [](Args a) {
                      return Dynamic(U::gfx(textArg(a, 0), textArg(a, 1), textArg(a, 2), textArg(a, 3), textArg(a, 4)));
                    })
      .staticMethod("bmpToArrayIntLayer",
                    [](Args a) {
                      // The colour comes first and the bitmap second. A wrong or missing bitmap
                      // raises an error that names argument 2.
                      return rt::toDynamic(U::bmpToArrayIntLayer(rt::fromDynamic<uint32_t>(arg(a, 0)),
                                                                 required<display::BitmapData>(a, 1, "a bitmap")));
                    })
      .staticMethod("bmpToCSVLayer",
                    [](Args a) {
                      return Dynamic(U::bmpToCSVLayer(rt::fromDynamic<uint32_t>(arg(a, 0)),
                                                      required<display::BitmapData>(a, 1, "a bitmap")));
                    })
      .staticMethod("get_gfx", [](Args a) { return Dynamic(U::get_gfx(textArg(a, 0))); })
      .staticMethod("sfx", [](Args a) { return Dynamic(U::sfx(textArg(a, 0))); });
}

Dynamic readSharedMatrix() {
  // Goes to the field directly and not through getMatrix, because a mere read must not create the
  // matrix.
  return U::_matrix ? reflection_args::displayValueObject(*U::_matrix) : Dynamic();
}
void writeSharedMatrix(const Dynamic& value) {
  if (value.isNull()) {
    // After this the next getMatrix call makes a fresh matrix, and references handed out earlier
    // are no longer valid.
    U::_matrix.reset();
    return;
  }
  U::_matrix = reflection_args::displayValueFrom<display::Matrix>(value);
}

void addRestOfText(rt::ClassBuilder<U>& b) {
  b.staticMethod("intStr_to_arr", [](Args a) { return rt::toDynamic(U::intStr_to_arr(textArg(a, 0))); })
      .staticMethod("intStr_to_arrStr", [](Args a) { return rt::toDynamic(U::intStr_to_arrStr(textArg(a, 0))); })
      .staticMethod("dirStr", [](Args a) { return Dynamic(U::dirStr(integer(a, 0), integer(a, 1))); })
      .staticMethod("obj_direction",
                    [](Args a) {
                      // The result points from the second object towards the first, so swapping
                      // the arguments flips its signs.
                      return Dynamic(U::obj_direction(required<BkObject>(a, 0, "an object"),
                                                      required<BkObject>(a, 1, "an object")));
                    })
      .staticMethod("circle_test",
                    [](Args a) {
                      // The order is x, y and radius of the first circle, then the same for the
                      // second. Missing numbers read as 0.
                      return Dynamic(U::circle_test(numberArg(a, 0), numberArg(a, 1), numberArg(a, 2), numberArg(a, 3),
                                                    numberArg(a, 4), numberArg(a, 5)));
                    })
      .staticMethod("point_circle_test",
                    [](Args a) {
                      return Dynamic(U::point_circle_test(numberArg(a, 0), numberArg(a, 1), numberArg(a, 2), numberArg(a, 3),
                                                          numberArg(a, 4)));
                    })
      .staticMethod("aabb_test_mult",
                    [](Args a) {
                      // A factor left out is 1, which leaves that box at its own size; with both
                      // left out the answer is that of aabb_test.
                      return Dynamic(U::aabb_test_mult(required<BkObject>(a, 0, "an object"),
                                                       required<BkObject>(a, 1, "an object"), numberArg(a, 2, 1),
                                                       numberArg(a, 3, 1)));
                    })
      .staticMethod("aabb_test",
                    [](Args a) {
                      return Dynamic(U::aabb_test(required<BkObject>(a, 0, "an object"),
                                                  required<BkObject>(a, 1, "an object")));
                    })
      .staticMethod("bitStringDimensions",
                    [](Args a) {
                      // The pair is handed over as a point, with the width in x and the number of
                      // lines in y.
                      const auto [width, lines] = U::bitStringDimensions(textArg(a, 0));
                      return Dynamic(rt::make<BkPoint>(width, lines));
                    })
      .staticMethod("splitBitString", [](Args a) { return rt::toDynamic(U::splitBitString(textArg(a, 0))); })
      .staticMethod("getShortTextFromBkKeyText",
                    [](Args a) { return Dynamic(U::getShortTextFromBkKeyText(textArg(a, 0))); })
      .staticMethod("getBkKeyTextFromShortText",
                    [](Args a) { return Dynamic(U::getBkKeyTextFromShortText(textArg(a, 0))); })
      .staticMethod("formatXml",
                    [](Args a) {
                      UXmlArgument x(arg(a, 0));
                      return Dynamic(U::formatXml(x.node()));
                    })
      .staticMethod("strCase", [](Args a) { return Dynamic(U::strCase(textArg(a, 0), textArg(a, 1))); })
      .staticMethod("unparentXML",
                    [](Args a) {
                      // A text has no parent to leave: it comes back as it was.
                      return arg(a, 0);
                    })
      .staticMethod("setButtonLabel",
                    [](Args a) {
                      // Uses instanceArg and not required: an argument that is no sprite becomes
                      // null, and setButtonLabel does nothing with null.
                      U::setButtonLabel(instanceArg<BkSprite>(a, 0), textArg(a, 1));
                      return Dynamic();
                    })
      .staticMethod("getMatrix", [](Args) {
        // The call only makes sure the matrix exists and returns null. The caller then reads or
        // replaces it through the _matrix accessor below.
        U::getMatrix();
        return Dynamic();
      })
      // The shared matrix, null until getMatrix first makes it; a read is a
      // copy, a write replaces it (null drops it).
      .staticAccessor<&readSharedMatrix, &writeSharedMatrix>("_matrix");
}

// The rounding modes of layout values, made by name in declaration order.
void registerRounding() {
  // The position in this list is the number a mode is converted to in toString, so a mode added or
  // moved in the enumeration needs the same change here, or modes will show under the wrong names.
  ToolkitEnumValue::registerValues("brindlekit.addons.ui.Rounding", {"Floor", "Ceil", "Round", "None"});
}

}  // namespace

std::string toString(Rounding mode) {
  // The names must be registered before enumText looks them up. Without them the text would end in
  // the bare index, such as "Rounding.1" for the second mode.
  registerRounding();
  return ui_reflection::enumText("brindlekit.addons.ui.Rounding", static_cast<int32_t>(mode));
}

void UReflection::registerClass() {
  // Stands before the early return, so the rounding names are registered even when U itself
  // already is.
  registerRounding();
  // Keeps a second call from building the class again.
  if (registered<U>()) return;
  // All the groups below receive this one builder by reference, so their methods end up on a
  // single class. A new group needs its own call here to be reachable by name.
  rt::ClassBuilder<U> builder("brindlekit.addons.ui.U");
  addReaders(builder);
  addGeometryAndColours(builder);
  addXmlDocuments(builder);
  addArraysFontsAndText(builder);
  addBitmaps(builder);
  addRestOfText(builder);
}

}  // namespace brindlekit
