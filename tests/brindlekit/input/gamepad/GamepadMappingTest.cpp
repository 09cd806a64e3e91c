// Every model's mapping, raw id to logical input and back, one table per
// model: the direct rows, the rows that go one way only, the stick
// directions, and ids the model does not have. Then what the models differ
// in: labels, flipped and motion axes, support flags and the Wii Remote's
// attachments.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brindlekit/input/gamepad/BkGamepad.h"
#include "brindlekit/input/gamepad/id/WiiRemoteID.h"
#include "brindlekit/input/gamepad/mappings/LogitechMapping.h"
#include "brindlekit/input/gamepad/mappings/MFiMapping.h"
#include "brindlekit/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "brindlekit/input/gamepad/mappings/OUYAMapping.h"
#include "brindlekit/input/gamepad/mappings/PS4Mapping.h"
#include "brindlekit/input/gamepad/mappings/PSVitaMapping.h"
#include "brindlekit/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "brindlekit/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "brindlekit/input/gamepad/mappings/SwitchProMapping.h"
#include "brindlekit/input/gamepad/mappings/WiiRemoteMapping.h"
#include "brindlekit/input/gamepad/mappings/XInputMapping.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

using I = BkGamepadInputID;
using A = BkGamepadAttachment;

// The direction a row is checked in. BOTH also sends the raw id through and back again.
// TO_RAW_ONLY is for an input that has a raw id while that raw id does not read back as the input:
// on PS4, LEFT_TRIGGER gives 4, but 4 gives NONE.
enum class Way { BOTH, TO_RAW_ONLY, TO_LOGICAL_ONLY };

struct Row {
  int32_t raw;
  int32_t id;
  // The default lets a plain two-way row be written as a pair, such as {6, I::A}; only one-way
  // rows name their direction.
  Way way = Way::BOTH;
};

// What one model must answer. The two lists at the end hold the misses, which the rows can't
// express, and a raw id may stand both in a TO_RAW_ONLY row and in unknownRaws, as 4 and 5 do for
// PS4.
struct ModelTable {
  const char* name;
  // A factory instead of a finished mapping, so the mapping is made inside the test loop, under
  // the trace that names its model.
  std::function<rt::Ref<BkGamepadMapping>()> make;
  std::vector<Row> rows;
  std::vector<int32_t> absentIDs;   // getRawID gives -1
  std::vector<int32_t> unknownRaws;  // getID gives NONE
};

// Four raw ids in a run from `up`, so dpad(17) covers 17 to 20. The order up, down, left, right is
// part of what is tested: a mapping that swapped two directions would fail here.
std::vector<Row> dpad(int32_t up) {
  return {{up, I::DPAD_UP}, {up + 1, I::DPAD_DOWN}, {up + 2, I::DPAD_LEFT}, {up + 3, I::DPAD_RIGHT}};
}
// Raw ids in the order up, down, left, right.
std::vector<Row> leftStick(int32_t up) {
  // These are the four digital directions of the stick, not its analog axes. leftStick(22) expects
  // up at 22, down at 23, left at 24 and right at 25. The start differs by model: 21 for XInput,
  // 22 for PS4, 23 for OUYA, 24 for Logitech.
  return {{up, I::LEFT_STICK_DIGITAL_UP}, {up + 1, I::LEFT_STICK_DIGITAL_DOWN},
          {up + 2, I::LEFT_STICK_DIGITAL_LEFT}, {up + 3, I::LEFT_STICK_DIGITAL_RIGHT}};
}
// Same order as the left stick. In the tables with both sticks this run starts right after the
// left one, four higher, as in leftStick(21) and rightStick(25), so the two never overlap.
std::vector<Row> rightStick(int32_t up) {
  return {{up, I::RIGHT_STICK_DIGITAL_UP}, {up + 1, I::RIGHT_STICK_DIGITAL_DOWN},
          {up + 2, I::RIGHT_STICK_DIGITAL_LEFT}, {up + 3, I::RIGHT_STICK_DIGITAL_RIGHT}};
}
// Appends the parts in the order given and drops no duplicates; a row listed twice would just be
// checked twice.
std::vector<Row> join(std::initializer_list<std::vector<Row>> parts) {
  std::vector<Row> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
// Builds the factory for mapping class M. Models without attachments leave the argument out and
// pass nullopt on, which is a different argument from A::NONE.
template <class M>
std::function<rt::Ref<BkGamepadMapping>()> maker(std::optional<A> attachment = std::nullopt) {
  // The attachment is captured by value because the lambda is called long after maker has
  // returned.
  return [attachment] { return rt::Ref<BkGamepadMapping>(rt::make<M>(attachment)); };
}

class GamepadMappingTest : public CoreTest {};

// The checks in the loops use EXPECT, so one wrong row does not hide the rest of its table or the
// models after it. For the XInput row {6, I::A}, getID(6) must be A, getRawID(A) must be 6, and 6
// must survive the trip there and back.
TEST_F(GamepadMappingTest, EveryModelTranslatesItsRawIdsBothWays) {
  const std::vector<Row> sameFace = {{6, I::A}, {7, I::B}, {8, I::X}, {9, I::Y}};
  // The same raw id can mean different things from model to model, so rows can't be copied between
  // tables unchecked. Raw 21 is the left stick's up on XInput, EXTRA_0 on Switch Pro and nothing
  // on PS4; raw 10 is BACK on XInput but EXTRA_0 on both Joy-Cons. The attachments change it too:
  // raw 28 is unknown to the Wii Remote alone but belongs to the left stick with the classic
  // controller.
  const std::vector<ModelTable> tables = {
      {"XInput", maker<XInputMapping>(),
       join({sameFace, {{10, I::BACK}, {12, I::START}, {13, I::LEFT_STICK_CLICK}, {14, I::RIGHT_STICK_CLICK},
                        {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER}, {4, I::LEFT_TRIGGER}, {5, I::RIGHT_TRIGGER},
                        {11, I::GUIDE}},
             dpad(17), leftStick(21), rightStick(25)}),
       {I::LEFT_TRIGGER_BUTTON, I::DPAD, I::LEFT_ANALOG_STICK, I::TILT_PITCH, I::ANY, I::NONE},
       {-1, 0, 1, 2, 3, 29}},
      {"PS4", maker<PS4Mapping>(),
       join({sameFace, {{10, I::BACK}, {11, I::GUIDE}, {12, I::START}, {13, I::LEFT_STICK_CLICK},
                        {14, I::RIGHT_STICK_CLICK}, {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER},
                        {4, I::LEFT_TRIGGER, Way::TO_RAW_ONLY}, {5, I::RIGHT_TRIGGER, Way::TO_RAW_ONLY}},
             dpad(17), leftStick(22), rightStick(26)}),
       {I::EXTRA_0, I::DPAD}, {4, 5, 21, 30}},
      {"MFi", maker<MFiMapping>(),
       join({sameFace, {{10, I::BACK}, {11, I::GUIDE}, {12, I::START}, {13, I::LEFT_STICK_CLICK},
                        {14, I::RIGHT_STICK_CLICK}, {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER},
                        {4, I::LEFT_TRIGGER, Way::TO_RAW_ONLY}, {5, I::RIGHT_TRIGGER, Way::TO_RAW_ONLY}},
             dpad(17), leftStick(21), rightStick(25)}),
       {I::EXTRA_0}, {4, 5, 30}},
      {"PS Vita", maker<PSVitaMapping>(),
       join({sameFace, {{10, I::BACK}, {12, I::START}, {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER}}, dpad(17),
             leftStick(21), rightStick(25)}),
       {I::GUIDE, I::LEFT_TRIGGER, I::RIGHT_TRIGGER, I::LEFT_STICK_CLICK}, {11, 13, 14}},
      {"Logitech", maker<LogitechMapping>(),
       // Where the platform's controller layer reports a Logitech pad's buttons:
       // never on the stick axes 0 to 3.
       join({{{8, I::X}, {6, I::A}, {7, I::B}, {9, I::Y}, {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER},
              {4, I::LEFT_TRIGGER}, {5, I::RIGHT_TRIGGER}, {10, I::BACK}, {12, I::START}, {13, I::LEFT_STICK_CLICK},
              {14, I::RIGHT_STICK_CLICK}, {11, I::GUIDE}},
             dpad(17), leftStick(24), rightStick(28)}),
       {I::EXTRA_0}, {-5, 0, 1, 2, 3, 21, 32}},
      {"OUYA", maker<OUYAMapping>(),
       join({{{6, I::A}, {7, I::B}, {8, I::X}, {9, I::Y}, {13, I::LEFT_STICK_CLICK}, {14, I::RIGHT_STICK_CLICK},
              {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER}, {4, I::LEFT_TRIGGER}, {5, I::RIGHT_TRIGGER},
              {11, I::GUIDE}},
             dpad(17), leftStick(23), rightStick(27)}),
       {I::BACK, I::START}, {10, 12, 16777234}},
      {"Switch Pro", maker<SwitchProMapping>(),
       join({{{6, I::A}, {7, I::B}, {8, I::X}, {9, I::Y}, {10, I::BACK}, {11, I::GUIDE}, {12, I::START},
              {13, I::LEFT_STICK_CLICK}, {14, I::RIGHT_STICK_CLICK}, {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER},
              {4, I::LEFT_TRIGGER}, {5, I::RIGHT_TRIGGER}, {21, I::EXTRA_0}},
             dpad(17), leftStick(22), rightStick(26)}),
       {I::EXTRA_1}, {30}},
      {"Joy-Con left", maker<SwitchJoyconLeftMapping>(),
       join({{{6, I::A}, {7, I::B}, {8, I::X}, {9, I::Y}, {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER},
              {12, I::START}, {13, I::LEFT_STICK_CLICK}, {4, I::LEFT_TRIGGER}, {10, I::EXTRA_0}},
             leftStick(22)}),
       {I::GUIDE, I::BACK, I::RIGHT_TRIGGER, I::RIGHT_STICK_DIGITAL_UP, I::DPAD_UP}, {21, 11, 5, 17}},
      {"Joy-Con right", maker<SwitchJoyconRightMapping>(),
       join({{{6, I::A}, {7, I::B}, {8, I::X}, {9, I::Y}, {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER},
              {12, I::START}, {11, I::GUIDE}, {13, I::LEFT_STICK_CLICK}, {5, I::RIGHT_TRIGGER}, {10, I::EXTRA_0}},
             leftStick(22)}),
       {I::LEFT_TRIGGER, I::BACK, I::RIGHT_STICK_DIGITAL_UP}, {4, 21, 26}},
      {"Wii Remote alone", maker<WiiRemoteMapping>(A::NONE),
       join({{{11, I::A}, {12, I::B}, {9, I::X}, {10, I::Y}, {14, I::BACK}, {13, I::START}, {15, I::GUIDE},
              {2, I::TILT_PITCH, Way::TO_RAW_ONLY}, {3, I::TILT_ROLL, Way::TO_RAW_ONLY}},
             dpad(22)}),
       {I::LEFT_STICK_DIGITAL_UP, I::EXTRA_0}, {28, 2}},
      {"Wii Remote and nunchuk", maker<WiiRemoteMapping>(A::WII_NUNCHUCK),
       {{9, I::A}, {10, I::B}, {13, I::X}, {14, I::Y}, {11, I::LEFT_SHOULDER}, {12, I::LEFT_TRIGGER},
        {16, I::BACK}, {15, I::START}, {17, I::GUIDE}, {5, I::DPAD_UP}, {6, I::DPAD_DOWN}, {7, I::DPAD_LEFT},
        {8, I::DPAD_RIGHT}, {3, I::TILT_PITCH, Way::TO_RAW_ONLY}, {2, I::TILT_ROLL, Way::TO_RAW_ONLY},
        {28, I::LEFT_STICK_DIGITAL_UP, Way::TO_RAW_ONLY}, {31, I::LEFT_STICK_DIGITAL_RIGHT, Way::TO_RAW_ONLY},
        {29, I::LEFT_STICK_DIGITAL_DOWN, Way::TO_RAW_ONLY}, {30, I::LEFT_STICK_DIGITAL_LEFT, Way::TO_RAW_ONLY}},
       {I::RIGHT_SHOULDER, I::RIGHT_STICK_DIGITAL_UP}, {28, 22}},
      {"Wii Remote and classic controller", maker<WiiRemoteMapping>(A::WII_CLASSIC_CONTROLLER),
       join({{{10, I::A}, {9, I::B}, {11, I::X}, {12, I::Y}, {15, I::LEFT_SHOULDER}, {16, I::RIGHT_SHOULDER},
              {13, I::LEFT_TRIGGER}, {14, I::RIGHT_TRIGGER}, {18, I::BACK}, {17, I::START}, {19, I::GUIDE},
              {20, I::EXTRA_0}, {21, I::EXTRA_1}},
             dpad(5), leftStick(28), rightStick(32)}),
       {I::TILT_PITCH, I::TILT_ROLL}, {2, 22}},
      {"Mayflash remote alone", maker<MayflashWiiRemoteMapping>(A::NONE),
       join({{{10, I::A}, {11, I::B}, {8, I::X}, {9, I::Y}, {12, I::BACK}, {13, I::START}, {19, I::GUIDE}},
             dpad(22)}),
       {I::TILT_PITCH, I::POINTER_X}, {2, 26}},
      {"Mayflash and nunchuk", maker<MayflashWiiRemoteMapping>(A::WII_NUNCHUCK),
       {{10, I::A}, {11, I::B}, {8, I::X}, {9, I::Y}, {15, I::LEFT_SHOULDER}, {14, I::LEFT_TRIGGER},
        {12, I::BACK}, {13, I::START}, {19, I::GUIDE}, {4, I::DPAD_UP}, {5, I::DPAD_DOWN}, {6, I::DPAD_LEFT},
        {7, I::DPAD_RIGHT}, {2, I::POINTER_X, Way::TO_RAW_ONLY}, {3, I::POINTER_Y, Way::TO_RAW_ONLY},
        {26, I::LEFT_STICK_DIGITAL_UP, Way::TO_RAW_ONLY}, {29, I::LEFT_STICK_DIGITAL_RIGHT, Way::TO_RAW_ONLY}},
       {I::TILT_PITCH, I::RIGHT_STICK_DIGITAL_UP}, {26}},
      {"Mayflash and classic controller", maker<MayflashWiiRemoteMapping>(A::WII_CLASSIC_CONTROLLER),
       join({{{10, I::A}, {11, I::B}, {8, I::X}, {9, I::Y}, {14, I::LEFT_SHOULDER}, {15, I::RIGHT_SHOULDER},
              {12, I::LEFT_TRIGGER}, {13, I::RIGHT_TRIGGER}, {16, I::BACK}, {17, I::START}, {19, I::GUIDE},
              {-1, I::EXTRA_0, Way::TO_RAW_ONLY}, {-1, I::EXTRA_1, Way::TO_RAW_ONLY}},
             dpad(4), leftStick(26), rightStick(30)}),
       {I::TILT_PITCH}, {-1, 20}},
  };
  for (const ModelTable& table : tables) {
    // All models share the same assertion lines below, so a failure could not be told apart
    // without the model's name.
    SCOPED_TRACE(table.name);
    const rt::Ref<BkGamepadMapping> mapping = table.make();
    for (const Row& row : table.rows) {
      SCOPED_TRACE("raw " + std::to_string(row.raw) + " / logical " + std::to_string(row.id));
      // TO_RAW_ONLY rows skip this check. Where the reverse answer matters, unknownRaws pins it to
      // NONE.
      if (row.way != Way::TO_RAW_ONLY) { EXPECT_EQ(mapping->getID(row.raw), row.id); }
      if (row.way != Way::TO_LOGICAL_ONLY) { EXPECT_EQ(mapping->getRawID(row.id), row.raw); }
      // Feeds the mapping's own answer back in. Two raw ids with BOTH therefore can't share one
      // logical input, since getRawID could return only one of them.
      if (row.way == Way::BOTH) { EXPECT_EQ(mapping->getRawID(mapping->getID(row.raw)), row.raw); }
    }
    // The lists favour inputs a neighbouring model does have, such as GUIDE for PS Vita, and ids
    // that stand for no single button, such as DPAD or ANY for XInput.
    for (int32_t id : table.absentIDs) EXPECT_EQ(mapping->getRawID(id), -1) << "logical " << id;
    // Many of these sit in gaps or just past a run: PS4 has nothing at 21, between the d-pad's 17
    // to 20 and the stick's 22, nor at 30, after the right stick's 26 to 29. For XInput a miss
    // stays a miss both ways: -1 gives NONE, and NONE gives -1.
    for (int32_t raw : table.unknownRaws) EXPECT_EQ(mapping->getID(raw), I::NONE) << "raw " << raw;
  }
}

// The logical id is shared while the label follows the pad: I::A reads "a" on XInput, "x" on PS4,
// "o" on OUYA, "b" on Switch Pro and "down" on the left Joy-Con.
TEST_F(GamepadMappingTest, LabelsFlagsAndAxesOfEachModel) {
  struct Case {
    const char* name;
    rt::Ref<BkGamepadMapping> mapping;
    // An empty optional means the model has no label for the input. A label does not imply a raw
    // id: PS Vita labels LEFT_TRIGGER "l2", yet the table test above expects -1 for its raw id.
    std::vector<std::pair<int32_t, std::optional<std::string>>> labels;
    bool motion;
    bool pointer;
    std::vector<int32_t> flippedAxes;
  };
  using L = std::optional<std::string>;
  const Case cases[] = {
      {"XInput", rt::make<XInputMapping>(), {{I::A, L("a")}, {I::RIGHT_TRIGGER, L("rt")}, {I::GUIDE, L("guide")},
                                              {I::LEFT_STICK_DIGITAL_UP, L("ls-up")}}, false, false, {}},
      {"PS4", rt::make<PS4Mapping>(), {{I::A, L("x")}, {I::GUIDE, L("ps")}, {I::LEFT_TRIGGER, L("l2")},
                                        {I::LEFT_STICK_CLICK, L("ls-click")}}, true, true, {}},
      {"PS Vita", rt::make<PSVitaMapping>(), {{I::START, L("start")}, {I::GUIDE, L()}, {I::LEFT_TRIGGER, L("l2")}},
       false, false, {1, 3}},
      {"Logitech", rt::make<LogitechMapping>(), {{I::X, L("1")}, {I::GUIDE, L("logitech")}}, false, false, {}},
      {"OUYA", rt::make<OUYAMapping>(), {{I::A, L("o")}, {I::BACK, L()}, {I::GUIDE, L("home")}}, false, false, {}},
      {"MFi", rt::make<MFiMapping>(), {{I::A, L("a")}, {I::LEFT_SHOULDER, L("lb")}}, false, false, {}},
      {"Switch Pro", rt::make<SwitchProMapping>(), {{I::EXTRA_0, L("capture")}, {I::A, L("b")}}, true, false, {}},
      {"Joy-Con left", rt::make<SwitchJoyconLeftMapping>(), {{I::A, L("down")}, {I::GUIDE, L()}}, true, false, {}},
      {"Joy-Con right", rt::make<SwitchJoyconRightMapping>(), {{I::B, L("x")}}, true, false, {}},
      {"Wii nunchuk", rt::make<WiiRemoteMapping>(A::WII_NUNCHUCK),
       {{I::BACK, L("minus")}, {I::A, L("a")}, {I::LEFT_TRIGGER, L("z")}, {I::RIGHT_SHOULDER, L()}}, true, false,
       {4}},
      {"Wii classic", rt::make<WiiRemoteMapping>(A::WII_CLASSIC_CONTROLLER), {{I::A, L("b")}, {I::EXTRA_0, L("1")}},
       true, false, {4}},
      {"Mayflash", rt::make<MayflashWiiRemoteMapping>(), {{I::GUIDE, L("home")}, {I::X, L("1")}}, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [id, label] : c.labels) EXPECT_EQ(c.mapping->getInputLabel(id), label) << id;
    EXPECT_EQ(c.mapping->supportsMotion, c.motion);
    EXPECT_EQ(c.mapping->supportsPointer, c.pointer);
    // Goes over all six axes instead of only the listed ones, so a flip on an axis that should
    // have none fails too. For PS Vita, 1 and 3 must be flipped and 0, 2, 4 and 5 must not.
    for (int32_t axis = 0; axis < 6; ++axis) {
      const bool flipped = std::find(c.flippedAxes.begin(), c.flippedAxes.end(), axis) != c.flippedAxes.end();
      EXPECT_EQ(c.mapping->isAxisFlipped(axis), flipped) << axis;
    }
  }
}

// One mapping is taken through no attachment, NONE, classic controller and nunchuk in turn, so
// each step also shows that the previous attachment's state is replaced. Raw 9 tells the tables
// apart: X, then B, then A.
TEST_F(GamepadMappingTest, TheWiiRemotesAttachmentChoosesSticksAndMotionAxes) {
  auto wii = rt::make<WiiRemoteMapping>();
  EXPECT_FALSE(wii->leftStick) << "no stick before the first attachment";
  EXPECT_EQ(wii->getID(9), I::X) << "the remote-alone table";
  // Setting NONE is not the same as never setting an attachment: only after this call does the
  // mapping have a left stick.
  wii->set_attachment(A::NONE);
  // Compares pointers, so the mapping must hand out the shared WiiRemoteID object itself and not
  // an equal copy. On the bare remote the d-pad takes the left stick's place.
  EXPECT_EQ(wii->getAnalogStick(I::LEFT_ANALOG_STICK), WiiRemoteID::REMOTE_DPAD.get());
  EXPECT_EQ(wii->getAnalogStick(I::RIGHT_ANALOG_STICK), nullptr);
  // Raw 2 carries TILT_PITCH when the remote is used alone.
  EXPECT_TRUE(wii->isAxisForMotion(2));
  wii->set_attachment(A::WII_CLASSIC_CONTROLLER);
  EXPECT_EQ(wii->getID(9), I::B);
  EXPECT_EQ(wii->getAnalogStick(I::RIGHT_ANALOG_STICK), WiiRemoteID::RIGHT_ANALOG_STICK.get());
  EXPECT_FALSE(wii->isAxisForMotion(2)) << "the classic controller's right stick";
  // The nunchuk has to come after the classic controller here, because only then is there a right
  // stick to clear.
  wii->set_attachment(A::WII_NUNCHUCK);
  EXPECT_EQ(wii->getID(9), I::A);
  EXPECT_EQ(wii->getAnalogStick(I::RIGHT_ANALOG_STICK), nullptr) << "cleared with the classic controller";
  // With the nunchuk, tilt is on raw 2 and 3, so axis 0 must not count as motion.
  EXPECT_FALSE(wii->isAxisForMotion(0));

  // A gamepad hands its attachment on to its mapping, and keeps it for the next one.
  auto gamepad = rt::make<BkGamepad>(0, nullptr, BkGamepadModel::WII_REMOTE);
  gamepad->set_attachment(A::WII_CLASSIC_CONTROLLER);
  // 20 is the classic controller's answer, while the remote alone gives -1, so this value shows
  // that the attachment reached the mapping.
  EXPECT_EQ(gamepad->mapping->getRawID(I::EXTRA_0), 20);
  // Changing the model swaps in another mapping. The -1 below is what Mayflash gives for EXTRA_0
  // with the classic controller, and the attachment is then checked directly because -1 alone
  // would not prove it was kept.
  gamepad->set_model(BkGamepadModel::MAYFLASH_WII_REMOTE);
  EXPECT_EQ(gamepad->mapping->getRawID(I::EXTRA_0), -1);
  EXPECT_EQ(gamepad->mapping->attachment, A::WII_CLASSIC_CONTROLLER);
  // Overriding the model leaves the detected one as it was at construction.
  EXPECT_EQ(gamepad->detectedModel, BkGamepadModel::WII_REMOTE);
}

TEST_F(GamepadMappingTest, LogicalIdsByName) {
  // Names are matched without regard to case, as this lower-case one and the mixed-case "Any"
  // show.
  EXPECT_EQ(BkGamepadInputID::fromString("dpad_up"), I::DPAD_UP);
  EXPECT_EQ(BkGamepadInputID::fromString("Any"), I::ANY);
  // Surrounding spaces are not trimmed, and text that names no input gives NONE instead of
  // failing.
  for (const char* text : {"NONE", "", " A", "A ", "BUTTON"}) EXPECT_EQ(BkGamepadInputID::fromString(text), I::NONE);
  EXPECT_EQ(BkGamepadInputID::toString(41), std::optional<std::string>("RIGHT_STICK_DIGITAL_LEFT"));
  // 22 and 25 are holes inside the numbering and 42 comes right after the named 41, so callers
  // can't assume that every number in the range has a name.
  for (int32_t unnamed : {-3, -1, 22, 25, 42}) EXPECT_EQ(BkGamepadInputID::toString(unnamed), std::nullopt);
  // Also proves the names distinct: if two values shared one, fromString could return only one of
  // them.
  for (const auto& [value, name] : BkGamepadInputID::toStringMap) EXPECT_EQ(BkGamepadInputID::fromString(name), value);
  // Without a fixed size the loop above would pass on a map that had lost entries, or on an empty
  // one. Adding or removing a named input means changing this number.
  EXPECT_EQ(BkGamepadInputID::toStringMap.size(), 39u);
}

}  // namespace
}  // namespace brindlekit::test
