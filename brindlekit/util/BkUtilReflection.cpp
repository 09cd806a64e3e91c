/*
 * Binds the drawing, text, release, sorting, pair and range utilities to names in the class
 * registry, so that calls can arrive as lists of dynamic arguments. The registered lambdas unpack
 * those arguments with the small helpers at the top, call the typed function and wrap its result
 * as a dynamic value again. Line styles and draw options go through wrapper objects that read the
 * caller's record, lend a typed struct to the call and copy filled-in fields back afterwards.
 * registerClasses() runs the registration groups, and lookups in the registry keep a second call
 * from registering them again.
 */
#include "brindlekit/util/BkUtilReflection.h"

#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/DisplayValueArgs.h"
#include "brindlekit/util/BkRange.h"
#include "brindlekit/util/BkSort.h"
#include "brindlekit/util/LabelValuePair.h"
#include "brindlekit/util/BkSpriteUtil.h"
#include "brindlekit/util/BkUnicodeUtil.h"
#include "brindlekit/util/UnicodeBuffer.h"
#include "display/BitmapData.h"
#include "display/DisplayObjectContainer.h"
#include "display/Sprite.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// Empty types that stand for the utility classes in the registry. BkUnicodeUtil, for one, has a
// deleted constructor and does not derive from rt::Object, so a separate type carries its
// registration.
class BkSpriteUtilClass : public rt::Object {};
class BkUnicodeUtilClass : public rt::Object {};
class BkDestroyUtilClass : public rt::Object {};
class BkSortClass : public rt::Object {};

int32_t integer(rt::Args a, size_t i, int32_t fallback = 0) { return value<int32_t>(a, i, fallback); }
// Colours arrive as signed 32-bit integers, and the cast keeps their bits: -65536 becomes
// 0xFFFF0000. The fallback is already unsigned and is used as it stands.
uint32_t colorArg(rt::Args a, size_t i, uint32_t fallback) {
  return given(a, i) ? static_cast<uint32_t>(rt::fromDynamic<int32_t>(a[i])) : fallback;
}
// Turns an omitted text into an empty string, for functions that take plain text and have no
// notion of a missing one.
std::string textOr(rt::Args a, size_t i) { return optionalText(a, i).value_or(std::string()); }

// The local Ref ends with this function, so the returned reference relies on the argument list
// still holding the sprite during the call. Positions in the message count from 1: a missing a[0]
// is reported as argument 1.
BkSprite& spriteArg(rt::Args a, size_t i) {
  rt::Ref<BkSprite> sprite = object<BkSprite>(a, i);
  if (!sprite) throw rt::Error("A sprite is required as argument " + std::to_string(i + 1));
  return *sprite;
}

// Wraps the same sprite in a counted reference, not a copy, so a caller can chain on the result.
rt::Dynamic self(BkSprite& sprite) { return rt::Dynamic(rt::refOf(&sprite)); }

// A record field, or nothing when the record lacks it.
rt::Dynamic fieldOf(const rt::Dynamic& record, const char* name) {
  // A null record yields a null field here, so the callers need no check of their own before
  // reading.
  return record.isNull() ? rt::Dynamic() : rt::Reflect::getProperty(record, name);
}
// A field that is absent and one that is present but null both come out as nullopt; the drawing
// code cannot tell them apart.
template <class T>
std::optional<T> optionalField(const rt::Dynamic& record, const char* name) {
  rt::Dynamic v = fieldOf(record, name);
  return v.isNull() ? std::nullopt : std::optional<T>(rt::fromDynamic<T>(v));
}

// An unset value leaves the record's field untouched, so writing back can add or change fields but
// does not blank one.
template <class T>
void putBack(const rt::Dynamic& record, const char* name, const std::optional<T>& value) {
  if (!value) return;
  // The reverse of the cast made when reading a colour: 0xFF000000 is stored as -16777216, the
  // signed form in which colours are read from records.
  if constexpr (std::is_same_v<T, uint32_t>) {
    rt::Reflect::setProperty(record, name, rt::Dynamic(static_cast<int32_t>(*value)));
  } else {
    rt::Reflect::setProperty(record, name, rt::Dynamic(*value));
  }
}

// The line-style record of a call by name, read in and written back after the
// call so the caller sees the fields the drawing filled in.
class LineStyleRecord {
 public:
  explicit LineStyleRecord(rt::Dynamic record) : record_(std::move(record)) {
    // Without a record the style keeps its initial state and get() returns nullptr, so nothing
    // read or written below applies.
    if (record_.isNull()) return;
    style_.thickness = optionalField<double>(record_, "thickness");
    // Read as a signed integer first, because that is how putBack stores a colour; the cast then
    // restores the unsigned bits.
    if (auto c = optionalField<int32_t>(record_, "color")) style_.color = static_cast<uint32_t>(*c);
    style_.pixelHinting = optionalField<bool>(record_, "pixelHinting");
    style_.scaleMode = optionalField<std::string>(record_, "scaleMode");
    style_.capsStyle = optionalField<std::string>(record_, "capsStyle");
    style_.jointStyle = optionalField<std::string>(record_, "jointStyle");
    style_.miterLimit = optionalField<double>(record_, "miterLimit");
  }
  // Not copyable, because get() lends out a pointer into this object: a copy would hold a second
  // style that the drawing call did not fill in.
  LineStyleRecord(const LineStyleRecord&) = delete;
  LineStyleRecord& operator=(const LineStyleRecord&) = delete;
  // After a successful call: the fields the call filled in go to the caller.
  void writeBack() {
    if (record_.isNull()) return;
    putBack(record_, "thickness", style_.thickness);
    putBack(record_, "color", style_.color);
    putBack(record_, "pixelHinting", style_.pixelHinting);
    putBack(record_, "scaleMode", style_.scaleMode);
    putBack(record_, "capsStyle", style_.capsStyle);
    putBack(record_, "jointStyle", style_.jointStyle);
    putBack(record_, "miterLimit", style_.miterLimit);
  }
  // Null tells the drawing function that no style was passed, which differs from a record with no
  // fields set. The pointer is valid only while this object lives.
  LineStyle* get() { return record_.isNull() ? nullptr : &style_; }

 private:
  rt::Dynamic record_;
  LineStyle style_;
};

// The counterpart of LineStyleRecord for draw options. The matrix, colour transform, blend mode
// and clip rectangle are converted on the way in only; smoothing is the one field that travels
// back.
class DrawOptionsRecord {
 public:
  explicit DrawOptionsRecord(rt::Dynamic record) : record_(std::move(record)) {
    if (record_.isNull()) return;
    rt::Dynamic matrix = fieldOf(record_, "matrix");
    if (!matrix.isNull()) options_.matrix = matrixValue(matrix);
    rt::Dynamic transform = fieldOf(record_, "colorTransform");
    if (!transform.isNull()) options_.colorTransform = colorTransformValue(transform);
    // Passed on without a null check, unlike its neighbours, so blendModeValue itself receives the
    // null of an absent field.
    options_.blendMode = blendModeValue(fieldOf(record_, "blendMode"));
    rt::Dynamic clip = fieldOf(record_, "clipRect");
    if (!clip.isNull()) options_.clipRect = rectangleValue(clip);
    options_.smoothing = optionalField<bool>(record_, "smoothing");
  }
  DrawOptionsRecord(const DrawOptionsRecord&) = delete;
  DrawOptionsRecord& operator=(const DrawOptionsRecord&) = delete;
  void writeBack() {
    if (!record_.isNull()) putBack(record_, "smoothing", options_.smoothing);
  }
  DrawOptions* get() { return record_.isNull() ? nullptr : &options_; }

 private:
  rt::Dynamic record_;
  DrawOptions options_;
};

// An omitted record becomes a null value, which the record wrappers above turn into a null pointer
// for the drawing function.
rt::Dynamic recordAt(rt::Args a, size_t i) { return given(a, i) ? a[i] : rt::Dynamic(); }

// The lambda captures a counted reference, so the function stays alive as long as the flicker
// keeps the callback. An omitted argument gives an empty callback, to be tested before it is
// called.
BkFlicker::Callback flickerCallback(rt::Args a, size_t i) {
  if (!given(a, i)) return nullptr;
  rt::Ref<rt::Function> f = a[i].asFunction();
  return [f](BkFlicker* flicker) { f->call({{rt::Dynamic(rt::refOf(flicker))}}); };
}

// Same ownership as flickerCallback, for a function called without arguments when a fade is done.
std::function<void()> completion(rt::Args a, size_t i) {
  if (!given(a, i)) return nullptr;
  rt::Ref<rt::Function> f = a[i].asFunction();
  return [f] { f->call({}); };
}

// The shape functions share their tail: (fill colour?, line style, options).
template <class Draw>
rt::Dynamic drawShape(rt::Args a, size_t styleAt, Draw draw) {
  // Both wrappers must live until after the write-backs, since draw receives pointers into them.
  // The options always sit right after the style: with styleAt 5, the style is a[5] and the
  // options a[6].
  LineStyleRecord style(recordAt(a, styleAt));
  DrawOptionsRecord options(recordAt(a, styleAt + 1));
  // The remaining arguments are unpacked inside draw. If that throws, for instance because the
  // sprite is missing, the write-backs below are skipped and the caller's records stay as they
  // were.
  BkSprite& sprite = draw(style.get(), options.get());
  style.writeBack();
  options.writeBack();
  return self(sprite);
}


// The shared drawing sprite and its graphics, read-only: every drawing call draws through them.
rt::Dynamic flashGfxSpriteValue() { return rt::Dynamic(rt::refOf(&BkSpriteUtil::flashGfxSprite())); }
rt::Dynamic flashGfxValue() { return rt::Dynamic(rt::refOf(&BkSpriteUtil::flashGfx())); }

// Argument positions and defaults are fixed by the indexes in these lambdas. Moving one changes
// what callers by name get, without a compile error.
void registerSpriteUtil() {
  using U = BkSpriteUtil;
  rt::ClassBuilder<BkSpriteUtilClass> builder("brindlekit.util.BkSpriteUtil");
  // The shared sprite and its graphics are registered twice, as properties and as get_ methods, so
  // that both ways of reading them by name work.
  builder
      .staticAccessor<&flashGfxSpriteValue>("flashGfxSprite")
      .staticAccessor<&flashGfxValue>("flashGfx")
      .staticMethod("get_flashGfxSprite", [](rt::Args) { return rt::Dynamic(rt::refOf(&U::flashGfxSprite())); })
      .staticMethod("get_flashGfx", [](rt::Args) { return rt::Dynamic(rt::refOf(&U::flashGfx())); })
      .staticMethod("beginDraw",
                    [](rt::Args a) {
                      // Here the colour comes first and the style second; the wrapper has to exist
                      // before the call so that it can be written back after it.
                      LineStyleRecord style(recordAt(a, 1));
                      U::beginDraw(colorArg(a, 0, 0), style.get());
                      style.writeBack();
                      return rt::Dynamic();
                    })
      .staticMethod("setLineStyle",
                    [](rt::Args a) {
                      LineStyleRecord style(recordAt(a, 0));
                      U::setLineStyle(style.get());
                      style.writeBack();
                      return rt::Dynamic();
                    })
      .staticMethod("getDefaultLineStyle",
                    [](rt::Args a) {
                      rt::Dynamic record = recordAt(a, 0);
                      // A caller without a record gets a fresh one. This also guarantees that
                      // style.get() is not null when it is dereferenced below.
                      if (record.isNull()) record = rt::Dynamic(rt::make<rt::AnonObject>());
                      LineStyleRecord style(record);
                      U::getDefaultLineStyle(*style.get());
                      style.writeBack();
                      // Returns the very record that was filled in, so a caller that passed one
                      // gets its own object back.
                      return record;
                    })
      .staticMethod("endDraw",
                    [](rt::Args a) {
                      // The options are read before the sprite is checked, and only their
                      // smoothing field can be changed by the write-back.
                      DrawOptionsRecord options(recordAt(a, 1));
                      BkSprite& sprite = U::endDraw(spriteArg(a, 0), options.get());
                      options.writeBack();
                      return self(sprite);
                    })
      .staticMethod("updateSpriteGraphic",
                    [](rt::Args a) {
                      DrawOptionsRecord options(recordAt(a, 1));
                      BkSprite& sprite = U::updateSpriteGraphic(spriteArg(a, 0), options.get());
                      options.writeBack();
                      return self(sprite);
                    })
      .staticMethod("drawLine",
                    [](rt::Args a) {
                      // Four numbers follow the sprite, which puts the style at 5 and the options
                      // at 6; a line has no fill colour. Capturing by reference works because
                      // drawShape runs the lambda before it returns.
                      return drawShape(a, 5, [&](LineStyle* s, DrawOptions* o) -> BkSprite& {
                        return U::drawLine(spriteArg(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), s, o);
                      });
                    })
      .staticMethod("drawCurve",
                    [](rt::Args a) {
                      // Six numbers take positions 1 to 6, the fill colour is 7 and the style 8.
                      // An omitted fill is passed as 0 here, while the closed shapes below pass
                      // 0xFFFFFFFF.
                      return drawShape(a, 8, [&](LineStyle* s, DrawOptions* o) -> BkSprite& {
                        return U::drawCurve(spriteArg(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4),
                                            number(a, 5), number(a, 6), colorArg(a, 7, 0), s, o);
                      });
                    })
      .staticMethod("drawRect",
                    [](rt::Args a) {
                      return drawShape(a, 6, [&](LineStyle* s, DrawOptions* o) -> BkSprite& {
                        return U::drawRect(spriteArg(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4),
                                           colorArg(a, 5, 0xFFFFFFFF), s, o);
                      });
                    })
      .staticMethod("drawRoundRect",
                    [](rt::Args a) {
                      // Two more numbers than drawRect, so the colour moves from 5 to 7 and the
                      // style from 6 to 8.
                      return drawShape(a, 8, [&](LineStyle* s, DrawOptions* o) -> BkSprite& {
                        return U::drawRoundRect(spriteArg(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4),
                                                number(a, 5), number(a, 6), colorArg(a, 7, 0xFFFFFFFF), s, o);
                      });
                    })
      .staticMethod("drawCircle",
                    [](rt::Args a) {
                      // Omitted numbers are passed as -1, so drawCircle sees no difference between
                      // leaving one out and passing -1.
                      return drawShape(a, 5, [&](LineStyle* s, DrawOptions* o) -> BkSprite& {
                        return U::drawCircle(spriteArg(a, 0), number(a, 1, -1), number(a, 2, -1), number(a, 3, -1),
                                             colorArg(a, 4, 0xFFFFFFFF), s, o);
                      });
                    })
      .staticMethod("drawEllipse",
                    [](rt::Args a) {
                      return drawShape(a, 6, [&](LineStyle* s, DrawOptions* o) -> BkSprite& {
                        return U::drawEllipse(spriteArg(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4),
                                              colorArg(a, 5, 0xFFFFFFFF), s, o);
                      });
                    })
      .staticMethod("drawTriangle",
                    [](rt::Args a) {
                      // Only three numbers precede the colour, so the style is at 5 as in
                      // drawLine, though a fill colour sits at 4.
                      return drawShape(a, 5, [&](LineStyle* s, DrawOptions* o) -> BkSprite& {
                        return U::drawTriangle(spriteArg(a, 0), number(a, 1), number(a, 2), number(a, 3),
                                               colorArg(a, 4, 0xFFFFFFFF), s, o);
                      });
                    })
      .staticMethod("drawPolygon",
                    [](rt::Args a) {
                      // Converted outside the lambda so that the list is ready before any record
                      // is read. An omitted argument becomes an empty list, and the style follows
                      // at 3.
                      auto vertices = given(a, 1) ? rt::fromDynamic<std::vector<rt::Ref<BkPoint>>>(a[1])
                                                  : std::vector<rt::Ref<BkPoint>>();
                      return drawShape(a, 3, [&](LineStyle* s, DrawOptions* o) -> BkSprite& {
                        return U::drawPolygon(spriteArg(a, 0), vertices, colorArg(a, 2, 0xFFFFFFFF), s, o);
                      });
                    })
      .staticMethod("fill", [](rt::Args a) { return self(U::fill(spriteArg(a, 0), colorArg(a, 1, 0))); })
      .staticMethod("alphaMask",
                    [](rt::Args a) {
                      // The result is a pointer that may be null, and a null one is returned to
                      // the caller as null instead of being dereferenced.
                      BkSprite* result = U::alphaMask(spriteArg(a, 0), graphicSource(a, 1), graphicSource(a, 2));
                      return result ? self(*result) : rt::Dynamic();
                    })
      .staticMethod("alphaMaskBkSprite",
                    [](rt::Args a) {
                      // All three arguments have to be sprites: spriteArg throws for whichever is
                      // missing.
                      return self(U::alphaMaskBkSprite(spriteArg(a, 0), spriteArg(a, 1), spriteArg(a, 2)));
                    })
      .staticMethod("screenWrap",
                    [](rt::Args a) {
                      // The four switches default to true, so a call with just the sprite turns
                      // all of them on.
                      return self(U::screenWrap(spriteArg(a, 0), flag(a, 1, true), flag(a, 2, true), flag(a, 3, true),
                                                flag(a, 4, true)));
                    })
      .staticMethod("bound",
                    [](rt::Args a) {
                      return self(U::bound(spriteArg(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4)));
                    })
      .staticMethod("space",
                    [](rt::Args a) {
                      auto objects = given(a, 0) ? rt::fromDynamic<std::vector<rt::Ref<BkObject>>>(a[0])
                                                 : std::vector<rt::Ref<BkObject>>();
                      // Stays empty when no function is passed, and is handed to space() in that
                      // state.
                      std::function<void(BkObject&, double, double)> position;
                      if (given(a, 6)) {
                        rt::Ref<rt::Function> f = a[6].asFunction();
                        // Holds the function by counted reference and passes it the object itself
                        // with the two coordinates, in that order.
                        position = [f](BkObject& o, double x, double y) {
                          f->call({{rt::Dynamic(rt::refOf(&o)), rt::Dynamic(x), rt::Dynamic(y)}});
                        };
                      }
                      // Keeps an omitted spacing apart from an explicit 0: the first arrives as
                      // nullopt, the second as a set value of 0.
                      auto spacing = [&](size_t i) {
                        return given(a, i) ? std::optional<double>(number(a, i)) : std::nullopt;
                      };
                      U::space(objects, number(a, 1), number(a, 2), spacing(3), spacing(4), flag(a, 5), position);
                      return rt::Dynamic();
                    })
      .staticMethod("fadeIn",
                    [](rt::Args a) {
                      // Three states are possible: true, false, or omitted, which is passed as
                      // nullopt so that fadeIn can apply its own rule.
                      auto reset = given(a, 2) ? std::optional<bool>(flag(a, 2)) : std::nullopt;
                      // Uses object rather than spriteArg, so the missing-sprite error is not
                      // raised here and a null reference goes through to fadeIn.
                      return self(U::fadeIn(object<BkSprite>(a, 0), number(a, 1, 1), reset, completion(a, 3)));
                    })
      .staticMethod("fadeOut",
                    [](rt::Args a) { return self(U::fadeOut(object<BkSprite>(a, 0), number(a, 1, 1), completion(a, 2))); })
      .staticMethod("alphaTween",
                    [](rt::Args a) {
                      U::alphaTween(spriteArg(a, 0), number(a, 1));
                      return rt::Dynamic();
                    })
      .staticMethod("flicker",
                    [](rt::Args a) {
                      // A call with just the object runs with 1, 0.04, true, true and two empty
                      // callbacks. The object may be any BkObject, not just a sprite.
                      return rt::Dynamic(U::flicker(object<BkObject>(a, 0), number(a, 1, 1), number(a, 2, 0.04),
                                                    flag(a, 3, true), flag(a, 4, true), flickerCallback(a, 5),
                                                    flickerCallback(a, 6)));
                    })
      .staticMethod("isFlickering", [](rt::Args a) { return rt::Dynamic(U::isFlickering(object<BkObject>(a, 0).get())); })
      .staticMethod("stopFlickering", [](rt::Args a) { return rt::Dynamic(U::stopFlickering(object<BkObject>(a, 0))); });
}

// Omitted numbers become 0. For uSub an omitted length therefore gives an empty text, not the rest
// of the string.
void registerUnicode() {
  using U = BkUnicodeUtil;
  rt::ClassBuilder<BkUnicodeUtilClass>("brindlekit.util.BkUnicodeUtil")
      .staticMethod("uLength", [](rt::Args a) { return rt::Dynamic(U::uLength(textOr(a, 0))); })
      .staticMethod("uEquals", [](rt::Args a) { return rt::Dynamic(U::uEquals(textOr(a, 0), textOr(a, 1))); })
      .staticMethod("uSub", [](rt::Args a) { return rt::Dynamic(U::uSub(textOr(a, 0), integer(a, 1), integer(a, 2))); })
      .staticMethod("uCharCodeAt", [](rt::Args a) {
        auto code = U::uCharCodeAt(textOr(a, 0), integer(a, 1));
        // An index outside the text comes back as null, not as a number: index 5 in a text of
        // three characters gives null.
        return code ? rt::Dynamic(*code) : rt::Dynamic();
      });
  using B = UnicodeBuffer;
  // addChar returns a new buffer and leaves the old one alone. Adding 99 to a buffer holding "ab"
  // yields one holding "abc", while the first still holds "ab", so callers must keep the result.
  rt::ClassBuilder<B>("brindlekit.util._BkUnicodeUtil.UnicodeBuffer")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<B>(optionalText(a, 0)); })
      .method("addChar", [](B& b, rt::Args a) { return rt::Dynamic(rt::make<B>(b.addChar(integer(a, 0)))); })
      .method("toString", [](B& b, rt::Args) { return rt::Dynamic(b.toString()); });
}

// By name the released object is whatever the caller passes: its own
// `destroy` or `put` is called by name, so any registered class that has one
// works; null is left alone. Every operation returns null for the caller to
// store, as the release-by-assignment convention has it.
rt::Dynamic callEach(rt::Args a, const char* operation) {
  if (!given(a, 0)) return rt::Dynamic();
  rt::Ref<rt::DynamicArray> array = a[0].asArray();
  for (const rt::Dynamic& element : array->items) {
    if (!element.isNull()) rt::Reflect::callMethod(element, operation, {});
  }
  // Cleared in place, so others sharing the array see it empty too. This comes after the loop: if
  // a call throws, the elements are still in the array.
  array->items.clear();
  return rt::Dynamic();
}

// The single-object form of callEach; it returns null whether or not there was something to call.
rt::Dynamic callOn(rt::Args a, const char* operation) {
  if (given(a, 0)) rt::Reflect::callMethod(a[0], operation, {});
  return rt::Dynamic();
}

void registerDestroyUtil() {
  rt::ClassBuilder<BkDestroyUtilClass>("brindlekit.util.BkDestroyUtil")
      .staticMethod("destroy", [](rt::Args a) { return callOn(a, "destroy"); })
      .staticMethod("destroyArray", [](rt::Args a) { return callEach(a, "destroy"); })
      .staticMethod("put", [](rt::Args a) { return callOn(a, "put"); })
      .staticMethod("putArray", [](rt::Args a) { return callEach(a, "put"); })
      .staticMethod("dispose",
                    [](rt::Args a) {
                      if (auto bitmap = object<display::BitmapData>(a, 0)) bitmap->dispose();
                      return rt::Dynamic();
                    })
      .staticMethod("disposeIfNotEqual",
                    [](rt::Args a) {
                      auto bitmap = object<display::BitmapData>(a, 0);
                      if (!bitmap) return rt::Dynamic();
                      // A bitmap that already has the wanted size is returned for reuse; otherwise
                      // it is disposed and null is returned. A 64 by 32 bitmap survives a call
                      // with 64 and 32, but not one with 64 and 64.
                      if (bitmap->width() == number(a, 1) && bitmap->height() == number(a, 2)) return a[0];
                      bitmap->dispose();
                      return rt::Dynamic();
                    })
      .staticMethod("removeChild", [](rt::Args a) {
        auto container = object<display::DisplayObjectContainer>(a, 0);
        auto child = object<display::DisplayObject>(a, 1);
        // A null on either side, or a child the container does not contain, is passed over without
        // an error.
        if (container && child && container->contains(child.get())) container->removeChild(child);
        return rt::Dynamic();
      });
}

// Plain functions, because staticAccessor takes the address of a function as its template
// argument.
int32_t ascending() { return BkSort::ASCENDING; }
int32_t descending() { return BkSort::DESCENDING; }

void registerSortingAndPairs() {
  rt::ClassBuilder<BkSortClass>("brindlekit.util.BkSort")
      .staticAccessor<&ascending>("ASCENDING")
      .staticAccessor<&descending>("DESCENDING")
      .staticMethod("byValues",
                    [](rt::Args a) { return rt::Dynamic(BkSort::byValues(integer(a, 0), number(a, 1), number(a, 2))); })
      .staticMethod("byY", [](rt::Args a) {
        // Any two objects with a `y`, read by name.
        const rt::Dynamic none;
        // Argument 0 is the sort order, so the two objects are at 1 and 2. Their y values are
        // converted to floating point before the comparison.
        const double y1 = rt::Reflect::getProperty(given(a, 1) ? a[1] : none, "y").toFloat();
        const double y2 = rt::Reflect::getProperty(given(a, 2) ? a[2] : none, "y").toFloat();
        // Shares byValues with the method above, so both follow the same order argument and treat
        // ties alike.
        return rt::Dynamic(BkSort::byValues(integer(a, 0), y1, y2));
      });
  auto& registry = rt::ClassRegistry::instance();
  // These numbers repeat those of the C++ enum BkVerticalAlign by hand, so a change there has to
  // be made here too.
  registry.addEnum("brindlekit.util.BkVerticalAlign")
      .value("TOP", rt::Dynamic(0))
      .value("CENTER", rt::Dynamic(1))
      .value("BOTTOM", rt::Dynamic(2));
  registry.addEnum("brindlekit.util.BkHorizontalAlign")
      .value("LEFT", rt::Dynamic(0))
      .value("CENTER", rt::Dynamic(1))
      .value("RIGHT", rt::Dynamic(2));
  using L = LabelValuePair;
  rt::ClassBuilder<L>("brindlekit.util.LabelValuePair")
      .constructor<>()
      .field<&L::label>("label")
      .field<&L::value>("value")
      .method("create",
              [](L& pair, rt::Args a) {
                // create returns the pair it was called on, so the wrapped result is that same
                // object. An omitted value is stored as null.
                return rt::Dynamic(rt::refOf(&pair.create(textOr(a, 0), given(a, 1) ? a[1] : rt::Dynamic())));
              })
      .method("put", [](L& pair, rt::Args) { pair.put(); return rt::Dynamic(); })
      .method("destroy", [](L& pair, rt::Args) { pair.destroy(); return rt::Dynamic(); })
      .staticMethod("weak", [](rt::Args a) {
        return rt::Dynamic(L::weak(textOr(a, 0), given(a, 1) ? a[1] : rt::Dynamic()));
      });
}

}  // namespace

void BkUtilReflection::registerRange() {
  using R = BkRange<int32_t>;
  // Guards itself, because it can be called on its own as well as through registerClasses().
  if (rt::ClassRegistry::instance().classOf<R>() != nullptr) return;
  rt::ClassBuilder<R>("brindlekit.util.BkRange")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // An omitted start becomes 0, but an omitted end stays nullopt, which leaves the choice of
        // end to BkRange.
        return rt::make<R>(integer(a, 0), given(a, 1) ? std::optional<int32_t>(integer(a, 1)) : std::nullopt);
      })
      .field<&R::start>("start")
      .field<&R::end>("end")
      .field<&R::active>("active")
      .method("set",
              [](R& r, rt::Args a) {
                r.set(integer(a, 0), given(a, 1) ? std::optional<int32_t>(integer(a, 1)) : std::nullopt);
                return rt::Dynamic(rt::refOf(&r));
              })
      .method("equals",
              [](R& r, rt::Args a) {
                auto other = object<R>(a, 0);
                // The null test has to come first, since the right-hand side dereferences other;
                // comparing with null gives false.
                return rt::Dynamic(other != nullptr && r.equals(*other));
              })
      .method("toString", [](R& r, rt::Args) { return rt::Dynamic(r.toString()); });
}

void BkUtilReflection::registerClasses() {
  // Called ahead of the check below, because the range may have been registered separately and has
  // its own check.
  registerRange();
  // UnicodeBuffer serves as the marker for all four groups that follow. Registering it anywhere
  // else beforehand would make this return early and leave the other classes without names.
  if (rt::ClassRegistry::instance().classOf<UnicodeBuffer>() != nullptr) return;
  registerSpriteUtil();
  registerUnicode();
  registerDestroyUtil();
  registerSortingAndPairs();
}

}  // namespace brindlekit
