#pragma once
// Tables of accesses by name (reads, property writes, calls of methods and
// statics) and what each must produce, for the reflection tests of every
// engine family. A row runs its access and then compares either the access's
// result or what its `observe` function reads back from the C++ object (the
// effect of a setter run by the write).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit::testing {

struct ByNameRow {
  std::string label;
  std::function<rt::Dynamic()> access;
  rt::Dynamic expected;
  // Reads the effect back; null compares the access's own result.
  std::function<rt::Dynamic()> observe = nullptr;
};

inline void expectSame(const rt::Dynamic& seen, const rt::Dynamic& expected) {
  if (seen.isNumber() && expected.isNumber()) {
    EXPECT_NEAR(seen.toFloat(), expected.toFloat(), 1e-9);
  } else {
    EXPECT_EQ(seen.toString(), expected.toString());
  }
}

inline void runRows(const std::vector<ByNameRow>& rows) {
  for (const ByNameRow& row : rows) {
    SCOPED_TRACE(row.label);
    rt::Dynamic result;
    ASSERT_NO_THROW(result = row.access());
    expectSame(row.observe ? row.observe() : result, row.expected);
  }
}

// The registered class as a by-name target for its statics.
inline rt::Dynamic classNamed(const char* name) {
  const rt::ClassInfo* info = rt::Type::resolveClass(name);
  EXPECT_NE(info, nullptr) << name;
  return rt::Dynamic(info);
}

inline rt::Dynamic call(const rt::Dynamic& target, const char* name, std::vector<rt::Dynamic> args = {}) {
  return rt::Reflect::callMethod(target, name, args);
}

inline rt::Dynamic read(const rt::Dynamic& target, const char* name) { return rt::Reflect::getProperty(target, name); }

// A property write by name (runs the setter); the written value is the result.
inline rt::Dynamic write(const rt::Dynamic& target, const char* name, const rt::Dynamic& value) {
  rt::Reflect::setProperty(target, name, value);
  return value;
}

}  // namespace brindlekit::testing
