#pragma once
// One section of a chart: its notes, its length in steps, which side owns it,
// and an optional tempo change and alternative-animation flag. Keys of the
// chart file that are not fields here are kept in `otherFields` and written
// back after the known ones.
#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/AnonObject.h"
#include "source/song/SectionNote.h"

namespace beatwick {

class Section {
 public:
  // A longer section is refused when a chart is read.
  static constexpr int32_t MAX_LENGTH_IN_STEPS = 999;

  explicit Section(int32_t lengthInSteps = 16) : lengthInSteps(lengthInSteps) {}

  // Builds a section from its chart record; throws rt::Error with `where`
  // (e.g. "section 3") in the message when the record cannot be a section
  // or is longer than MAX_LENGTH_IN_STEPS.
  static Section fromRecord(const rt::Dynamic& record, const std::string& where);
  // The chart record of the section: the seven keys the chart editor writes
  // (`bpm` only when the section has one), then the other keys it was read with.
  rt::Ref<rt::AnonObject> toRecord() const;

  std::vector<SectionNote> sectionNotes;
  int32_t lengthInSteps = 16;
  int32_t typeOfSection = 0;
  bool mustHitSection = true;
  std::optional<double> bpm;
  bool changeBPM = false;
  // Absent (null) when the chart did not say: written back as null.
  std::optional<bool> altAnim = false;
  rt::Ref<rt::AnonObject> otherFields;
};

}  // namespace beatwick
