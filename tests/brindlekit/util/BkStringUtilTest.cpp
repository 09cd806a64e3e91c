/*
 * Checks the text helpers in groups: formatting of numbers, lists and maps, editing and markup,
 * taking URLs apart, naming classes and enums, and writing arrays and bitmaps as rows of cells.
 * Most tests call the typed functions directly and compare exact strings, and the last one reaches
 * the same operations by name through the class registry with boxed arguments. Debug strings
 * depend on a shared pool and a global precision, which their test resets or restores.
 */
#include "brindlekit/util/BkStringUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/BkBitmapClass.h"
#include "brindlekit/util/BkDebugText.h"
#include "brindlekit/util/LabelValuePair.h"
#include "display/BitmapData.h"
#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Function.h"
#include "runtime/Member.h"

namespace brindlekit {
namespace {

using S = BkStringUtil;

// Times are cut, not rounded: 75.5 is one minute and 15 seconds, and the half second shows as 50
// hundredths only when asked for. Minutes run on past 59, so 3725 = 62 * 60 + 5 gives "62:05". For
// money the second argument switches the decimals and the third swaps the roles of comma and
// point.
TEST(BkStringUtil, FormatsTimesMoneyBytesAndTicks) {
  struct Case {
    std::string actual, expected;
  };
  // Byte units step by 1024, so 1000 stays in bytes, and 1.5e6 / 1048576 is about 1.43, cut to
  // "1.4MB" with one decimal. 1024 to the sixth is one step beyond the last unit and appears as
  // 1024 of it. Ticks give the distance between two times, so their order does not matter.
  const Case cases[] = {
      {S::formatTime(5), "0:05"},
      {S::formatTime(75.5), "1:15"},
      {S::formatTime(75.5, true), "1:15.50"},
      {S::formatTime(0.07, true), "0:00.07"},
      {S::formatTime(3725), "62:05"},  // no hour field
      {S::formatMoney(0), "0.00"},
      {S::formatMoney(-5, false), "-5"},
      {S::formatMoney(1000, false), "1,000"},
      {S::formatMoney(1000.5, true, false), "1.000,50"},
      {S::formatMoney(1234567.891), "1,234,567.89"},
      {S::formatMoney(1.999), "1.99"},  // cut, not rounded
      {S::formatMoney(1002003, false), "1,002,003"},
      // No groups to take off infinity (it never ended) and none to count in NaN.
      {S::formatMoney(std::numeric_limits<double>::infinity()), "Infinity"},
      {S::formatMoney(-std::numeric_limits<double>::infinity(), false), "-Infinity"},
      {S::formatMoney(std::nan("")), "NaN"},
      {S::formatMoney(1e21, false), "1,000,000,000,000,000,000,000"},  // large but finite
      {S::formatBytes(1000), "1000Bytes"},
      {S::formatBytes(1.5 * 1024), "1.5kB"},
      {S::formatBytes(1024.0 * 1024), "1MB"},
      {S::formatBytes(1.5e6, 1), "1.4MB"},
      {S::formatBytes(std::pow(1024.0, 6)), "1024PB"},  // no unit past petabytes
      {S::formatTicks(1000, 2500), "1.5s"},
      {S::formatTicks(2500, 1000), "1.5s"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(BkStringUtil, JoinsListsAndReadsNumberLists) {
  auto array = rt::make<rt::DynamicArray>();
  // A null element is written as "null", whereas a null list, or a value that is no list, gives an
  // empty text and no error.
  array->items = {rt::Dynamic(1), rt::Dynamic(), rt::Dynamic("a"), rt::Dynamic(2.5)};
  EXPECT_EQ(S::formatArray(rt::Dynamic(array)), "1, null, a, 2.5");
  EXPECT_EQ(S::formatArray(rt::Dynamic(rt::make<rt::DynamicArray>())), "");
  EXPECT_EQ(S::formatArray(rt::Dynamic()), "");
  EXPECT_EQ(S::formatArray(rt::Dynamic("not a list")), "");

  auto map = rt::make<rt::StringMap>();
  // Set in the opposite order to the one expected, which shows that the output does not follow
  // insertion. Only the keys are listed, not the values.
  map->set("zov", 1);
  map->set("duv", 2);
  EXPECT_EQ(S::formatStringMap(map.get()), "duv, zov");
  EXPECT_EQ(S::formatStringMap(rt::make<rt::StringMap>().get()), "");

  // Each entry is read leniently: "x" becomes 0, "0x10" is read as hexadecimal 16, a leading space
  // is skipped, and "8px" stops at the first character that is no digit.
  EXPECT_EQ(S::toIntArray(std::string("1,2,x,0x10, -7,8px")), (std::vector<int32_t>{1, 2, 0, 16, -7, 8}));
  EXPECT_EQ(S::toIntArray(std::string("")), std::nullopt);
  EXPECT_EQ(S::toIntArray(std::nullopt), std::nullopt);
  // Unreadable entries become NaN here instead of 0, and the empty entry between two commas still
  // takes a place, so there are four. NaN never equals itself, hence the isnan checks.
  auto floats = S::toFloatArray(std::string("1.5,-2e3,,x"));
  ASSERT_TRUE(floats);
  ASSERT_EQ(floats->size(), 4u);
  EXPECT_EQ((*floats)[0], 1.5);
  EXPECT_EQ((*floats)[1], -2000);
  EXPECT_TRUE(std::isnan((*floats)[2]));
  EXPECT_TRUE(std::isnan((*floats)[3]));
}

TEST(BkStringUtil, EditsAndMarksUpText) {
  EXPECT_EQ(S::filterDigits("a1b2 3!"), "123");
  // A position past the end is taken as the end and a negative one as the start, so 9 and -3 on a
  // text of four characters do not fail.
  EXPECT_EQ(S::insert("abcd", 2, "XY"), "abXYcd");
  EXPECT_EQ(S::insert("abcd", 9, "XY"), "abcdXY");
  EXPECT_EQ(S::insert("abcd", -3, "XY"), "XYabcd");
  EXPECT_EQ(S::remove("a-b-c", "-"), "abc");
  EXPECT_EQ(S::remove("abc", ""), "abc");
  EXPECT_TRUE(S::contains("abc", ""));
  EXPECT_TRUE(S::contains("abc", "bc"));
  EXPECT_FALSE(S::contains("abc", "cb"));
  EXPECT_TRUE(S::isNullOrEmpty(std::nullopt));
  EXPECT_TRUE(S::isNullOrEmpty(std::string()));
  EXPECT_FALSE(S::isNullOrEmpty(std::string(" ")));

  std::vector<std::string> names{"b", "A", "c", "a"};
  // Comparing addresses shows that the list is sorted in place and the result refers to the
  // caller's own vector, not to a copy.
  EXPECT_EQ(&S::sortAlphabetically(names), &names);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "a", "b", "c"}));

  // The font tag is innermost, then bold, italic and underline. Without a colour white is used,
  // and a given colour is passed without its number sign, which the function adds.
  EXPECT_EQ(S::htmlFormat("Hi", 12, std::nullopt, true, true),
            "<i><b><font size='12' color='#FFFFFF'>Hi</font></b></i>");
  EXPECT_EQ(S::htmlFormat("Hi", 8, std::string("00FF00"), false, false, true),
            "<u><font size='8' color='#00FF00'>Hi</font></u>");
}

TEST(BkStringUtil, FindsHostsAndDomainsOfUrls) {
  struct Case {
    std::string url, host, domain;
  };
  // The host loses its scheme, user part, port and path and is put in lower case. The domain is
  // its last two labels, and stays empty for a single label, a numeric address or a label that is
  // not plain. A user part may itself contain a colon, so it has to be dropped before the port is
  // looked for.
  const Case cases[] = {
      {"https://user@Play.Beatwick.EXAMPLE.org:8080/a?b", "play.beatwick.example.org", "example.org"},
      {"https://user:pw@Example.org:8080/", "example.org", "example.org"},  // never the user name
      {"http://localhost:3000/", "localhost", ""},
      {"http://192.168.0.10/x", "192.168.0.10", ""},
      {"ftp://[::1]:21/", "[::1]", ""},
      {"www.example.org/path", "www.example.org", "example.org"},
      {"http://caf%C3%A9.example.org/", "caf\xC3\xA9.example.org", ""},  // decoded, not a plain label
      {"http://ab/", "", ""},                                             // too short for a host
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(S::getHost(c.url), c.host) << c.url;
    EXPECT_EQ(S::getDomain(c.url), c.domain) << c.url;
  }
}

TEST(BkStringUtil, NamesClassesAndPackages) {
  // Names of instances and classes come from the registry, so the classes must be registered
  // before the lookups below. More than one test calls this, so repeated calls in one run have to
  // work.
  BkG::registerClasses();
  auto sprite = rt::make<BkSprite>();
  EXPECT_EQ(S::formatPackage(std::string("brindlekit.BkSprite"), true), "BkSprite");
  EXPECT_EQ(S::formatPackage(std::string("brindlekit.BkSprite"), false), "brindlekit.BkSprite");
  // Both separators are understood, and the double colon is written as a point even when the
  // package is kept.
  EXPECT_EQ(S::formatPackage(std::string("brindlekit::util::Pair"), false), "brindlekit.util.Pair");
  EXPECT_EQ(S::formatPackage(std::string("Plain"), true), "Plain");
  EXPECT_EQ(S::formatPackage(std::nullopt, true), std::nullopt);

  EXPECT_EQ(S::getClassName(rt::Dynamic(sprite), true), "BkSprite");
  EXPECT_EQ(S::getClassName(rt::Dynamic(sprite)), "brindlekit.BkSprite");
  // A class descriptor is accepted as well as an instance and gives the same name, which lets
  // sameClassName compare a sprite with its class. A plain number has no class name.
  const rt::ClassInfo* spriteClass = rt::ClassRegistry::instance().classOf<BkSprite>();
  EXPECT_EQ(S::getClassName(rt::Dynamic(spriteClass), true), "BkSprite");
  EXPECT_EQ(S::getClassName(rt::Dynamic(3)), std::nullopt);

  EXPECT_TRUE(S::sameClassName(rt::Dynamic(sprite), rt::Dynamic(spriteClass)));
  EXPECT_TRUE(S::sameClassName(rt::Dynamic(), rt::Dynamic(1)));  // two null names
  EXPECT_FALSE(S::sameClassName(rt::Dynamic(sprite), rt::Dynamic()));
  EXPECT_FALSE(S::sameClassName(rt::Dynamic(sprite), rt::Dynamic(rt::make<BkObject>())));

  const rt::EnumInfo* followStyle = rt::ClassRegistry::instance().findEnum("brindlekit.BkCameraFollowStyle");
  // Asserted, because getEnumName accepts null and would then report only a puzzling missing name.
  ASSERT_NE(followStyle, nullptr);
  EXPECT_EQ(S::getEnumName(followStyle, true), "BkCameraFollowStyle");
  EXPECT_EQ(S::getEnumName(nullptr), std::nullopt);
}

TEST(BkStringUtil, WritesArraysAsRowsOfCells) {
  const std::vector<int32_t> data{0, 1, 2, 3, 4, 5};
  // Only full rows are written. Six values at width 4 give one row and the last two are left out,
  // and at width 7 there is no row at all. A width of 0 or less also gives no rows, which avoids
  // dividing by it.
  EXPECT_EQ(S::arrayToCSV(data, 3), "0, 1, 2\n3, 4, 5");
  // Inverting swaps 0 and 1 only; every other value, such as 2 to 5 here, stays as it is.
  EXPECT_EQ(S::arrayToCSV(data, 3, true), "1, 0, 2\n3, 4, 5");
  EXPECT_EQ(S::arrayToCSV(data, 4), "0, 1, 2, 3");
  EXPECT_EQ(S::arrayToCSV(data, 7), "");
  EXPECT_EQ(S::arrayToCSV(data, 0), "");
  EXPECT_EQ(S::arrayToCSV(data, -2), "");
}

// 3 x 2: black, white, red / red, black, a nearly black blue.
rt::Ref<display::BitmapData> smallBitmap() {
  auto bitmap = rt::make<display::BitmapData>(3, 2, false, 0xFF000000);
  bitmap->setPixel(1, 0, 0xFFFFFF);
  bitmap->setPixel(2, 0, 0xFF0000);
  bitmap->setPixel(0, 1, 0xFF0000);
  // One step away from black, so the tests can tell an exact comparison from an approximate one:
  // it is written as 0, like white and red.
  bitmap->setPixel(2, 1, 0x000001);
  return bitmap;
}

TEST(BkStringUtil, WritesBitmapsAsRowsOfCells) {
  auto bitmap = smallBitmap();
  // Without a colour list a cell is 1 for black and 0 for anything else; inverting exchanges the
  // two.
  EXPECT_EQ(S::bitmapToCSV(bitmap), "1, 0, 0\n0, 1, 0");
  EXPECT_EQ(S::bitmapToCSV(bitmap, true), "0, 1, 1\n1, 0, 1");
  // Scale 2 turns each pixel into a block of two by two, so the 3 x 2 bitmap gives four rows of
  // six cells, each row written twice.
  EXPECT_EQ(S::bitmapToCSV(bitmap, false, 2), "1, 1, 0, 0, 0, 0\n1, 1, 0, 0, 0, 0\n0, 0, 1, 1, 0, 0\n0, 0, 1, 1, 0, 0");
  EXPECT_EQ(bitmap->width(), 3);  // the given bitmap is not scaled

  // With a list, a cell is the position of its colour in that list, or -1 if absent. Red is at 0
  // and black at 1, so the first row, black, white, red, reads "1, -1, 0". Alpha is removed before
  // comparing, so 0x80000000 counts as black.
  std::vector<BkColor> colours{BkColor(static_cast<int32_t>(0xFFFF0000)), BkColor(static_cast<int32_t>(0x80000000))};
  EXPECT_EQ(S::bitmapToCSV(bitmap, false, 1, &colours), "1, -1, 0\n0, 1, -1");
  EXPECT_EQ(static_cast<int32_t>(colours[0]), 0xFF0000);  // the caller's colours lose their alpha
  EXPECT_EQ(static_cast<int32_t>(colours[1]), 0);
  EXPECT_EQ(S::bitmapToCSV(nullptr), std::nullopt);
}

TEST(BkStringUtil, WritesImagesFromClassesAndRefusesMissingAssets) {
  auto imageClass = std::make_shared<BkBitmapClass>();
  imageClass->name = "tiles";
  // The two size arguments are ignored: the image class always makes the small bitmap, so the
  // result must equal that of bitmapToCSV.
  imageClass->create = [](int32_t, int32_t) { return smallBitmap(); };
  EXPECT_EQ(S::imageToCSV(BkGraphicAsset(BkBitmapClassRef(imageClass))), "1, 0, 0\n0, 1, 0");
  // An image that cannot be found and a null asset both give no text instead of an error.
  EXPECT_EQ(S::imageToCSV(BkGraphicAsset(std::string("no-such-image"))), std::nullopt);
  EXPECT_EQ(S::imageToCSV(nullptr), std::nullopt);
}

TEST(BkStringUtil, DebugStringsRoundNumbersAndReturnPairsToTheirPool) {
  LabelValuePair::get_pool().clear();
  // The precision is global, so it is saved here and put back before the test ends; otherwise
  // later debug strings would be rounded differently.
  const int32_t savedPrecision = BkDebugText::precision;
  std::vector<rt::Ref<LabelValuePair>> pairs{LabelValuePair::weak("x", 1.23456), LabelValuePair::weak("y", 2),
                                             LabelValuePair::weak("name", "tolp")};
  EXPECT_EQ(S::getDebugString(pairs), "(x: 1.235 | y: 2 | name: tolp)");
  // getDebugString puts each pair into the pool although the vector still refers to it, so a
  // caller must not use its pairs afterwards.
  EXPECT_EQ(LabelValuePair::get_pool().get_length(), 3);
  BkDebugText::precision = 1;
  // With one decimal, 1.25 lies exactly halfway and is rounded up to 1.3.
  EXPECT_EQ(S::getDebugString({LabelValuePair::weak("x", 1.25)}), "(x: 1.3)");
  BkDebugText::precision = savedPrecision;
  EXPECT_EQ(S::getDebugString({}), "()");
  LabelValuePair::get_pool().clear();
}

TEST(BkStringUtil, OperationsCanBeCalledByName) {
  BkG::registerClasses();
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass("brindlekit.util.BkStringUtil");
  ASSERT_NE(info, nullptr);
  auto call = [&](const char* name, std::vector<rt::Dynamic> args) {
    const rt::Member* member = info->findStatic(name);
    // A gtest assertion returns without a value and cannot be used in a lambda that returns one,
    // so a missing name is reported by throwing it.
    if (!member) throw std::runtime_error(name);
    return member->staticFunction->call(args);
  };
  EXPECT_EQ(call("formatTime", {75.5, true}).asString(), "1:15.50");
  // A null argument stands for one left out, so the decimals keep their default of being shown
  // while the separators are still swapped.
  EXPECT_EQ(call("formatMoney", {1000.5, rt::Dynamic(), false}).asString(), "1.000,50");
  EXPECT_TRUE(call("toIntArray", {""}).isNull());
  // The list comes back as a boxed array and is converted to a typed vector for the comparison.
  EXPECT_EQ(rt::fromDynamic<std::vector<int32_t>>(call("toIntArray", {"4,x"})), (std::vector<int32_t>{4, 0}));
  EXPECT_EQ(call("getDomain", {"http://a.b.example.org"}).asString(), "example.org");
  // When called by name the enum is given by its full name, whereas the typed function takes its
  // descriptor.
  EXPECT_EQ(call("getEnumName", {"brindlekit.BkCameraFollowStyle", true}).asString(), "BkCameraFollowStyle");

  auto names = rt::make<rt::DynamicArray>();
  names->items = {rt::Dynamic("b"), rt::Dynamic("A"), rt::Dynamic("c")};
  // The typed function sorts a vector of strings, while the caller here holds a runtime array, so
  // the sorted order has to end up in that same array.
  rt::Dynamic sorted = call("sortAlphabetically", {rt::Dynamic(names)});
  EXPECT_EQ(sorted.asArray().get(), names.get());  // the same array, sorted in place
  EXPECT_EQ(rt::fromDynamic<std::vector<std::string>>(sorted), (std::vector<std::string>{"A", "b", "c"}));

  auto colours = rt::make<rt::DynamicArray>();
  colours->items = {rt::Dynamic(static_cast<int32_t>(0xFFFF0000))};
  // Only red is listed, so it is written as 0 and every other pixel as -1.
  EXPECT_EQ(call("bitmapToCSV", {rt::Dynamic(smallBitmap()), false, 1, rt::Dynamic(colours)}).asString(),
            "-1, -1, 0\n0, -1, -1");
  // The colour without its alpha is also written back into the caller's runtime array, as the
  // typed call does with its vector.
  EXPECT_EQ(colours->items[0].asInt(), 0xFF0000);
}

}  // namespace
}  // namespace brindlekit
