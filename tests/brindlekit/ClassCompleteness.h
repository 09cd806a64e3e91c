#pragma once
// Whether classes are reachable by name with every member their documents
// list: a table of class paths, each with its constructor's arguments and
// its members, checked against the registry. A class that lands later gets
// one more row; a missing registration, member or setter then fails here.
//
// For every row: the class is found by its path; when it has instances it
// is created by name with the arguments and is of that class; every
// instance member and static is found and read (a method or static
// function reads as a function value); a writable member is written with
// its sample and reads the sample back (a function sample is called through
// what is read back); `effect` reads what the write did beyond storing, so
// a setter that did not run fails. Statics get their old value back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit::testing {

struct MemberRow {
  enum class Kind { Read, Write, WriteOnly, Method, StaticRead, StaticWrite, StaticMethod };
  std::string name;
  Kind kind = Kind::Read;
  // Written and read back (Write, StaticWrite); for Read, the value expected
  // right after creation when not null.
  rt::Dynamic sample;
  // For writes: what the write did besides storing, read from the target.
  std::function<rt::Dynamic(const rt::Dynamic& target)> effect;
  rt::Dynamic effectExpected;
};

inline MemberRow row(std::string name, MemberRow::Kind kind, rt::Dynamic sample = rt::Dynamic()) {
  MemberRow made;
  made.name = std::move(name);
  made.kind = kind;
  made.sample = std::move(sample);
  return made;
}
inline MemberRow readable(std::string name) { return row(std::move(name), MemberRow::Kind::Read); }
// A member that holds `value` right after creation by name.
inline MemberRow reads(std::string name, rt::Dynamic value) {
  return row(std::move(name), MemberRow::Kind::Read, std::move(value));
}
inline MemberRow writable(std::string name, rt::Dynamic sample) {
  return row(std::move(name), MemberRow::Kind::Write, std::move(sample));
}
// A property whose setter must run: after the write, `effect` reads `expected`.
inline MemberRow setterRuns(std::string name, rt::Dynamic sample, std::function<rt::Dynamic(const rt::Dynamic&)> effect,
                            rt::Dynamic expected) {
  MemberRow made = row(std::move(name), MemberRow::Kind::Write, std::move(sample));
  made.effect = std::move(effect);
  made.effectExpected = std::move(expected);
  return made;
}
// A property without storage: the sample is taken without an error and
// reading it gives null.
inline MemberRow writeOnly(std::string name, rt::Dynamic sample) {
  return row(std::move(name), MemberRow::Kind::WriteOnly, std::move(sample));
}
inline MemberRow method(std::string name) { return row(std::move(name), MemberRow::Kind::Method); }
inline MemberRow staticReadable(std::string name) { return row(std::move(name), MemberRow::Kind::StaticRead); }
inline MemberRow staticWritable(std::string name, rt::Dynamic sample) {
  return row(std::move(name), MemberRow::Kind::StaticWrite, std::move(sample));
}
inline MemberRow staticMethod(std::string name) { return row(std::move(name), MemberRow::Kind::StaticMethod); }

struct ClassRow {
  std::string path;
  // The constructor's arguments; null for a class without instances (its
  // instance members are then only looked up).
  std::function<std::vector<rt::Dynamic>()> arguments;
  std::vector<MemberRow> members;
};

// A value of an enumeration made by name, without arguments.
inline rt::Dynamic enumValue(const char* path, const char* constructor) {
  return rt::Type::createEnum(rt::Type::resolveEnum(path), constructor, {});
}

// Several names that share one kind of row.
inline std::vector<MemberRow> methods(std::initializer_list<const char*> names) {
  std::vector<MemberRow> rows;
  for (const char* name : names) rows.push_back(method(name));
  return rows;
}
// Members looked up (and read, when the row makes an instance).
inline std::vector<MemberRow> members(std::initializer_list<const char*> names) {
  std::vector<MemberRow> rows;
  for (const char* name : names) rows.push_back(readable(name));
  return rows;
}
inline std::vector<MemberRow> statics(std::initializer_list<const char*> names) {
  std::vector<MemberRow> rows;
  for (const char* name : names) rows.push_back(staticReadable(name));
  return rows;
}
inline std::vector<MemberRow> staticMethods(std::initializer_list<const char*> names) {
  std::vector<MemberRow> rows;
  for (const char* name : names) rows.push_back(staticMethod(name));
  return rows;
}
inline std::vector<MemberRow> operator+(std::vector<MemberRow> a, const std::vector<MemberRow>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A function value that counts its calls, as the sample of a callback.
struct CountingFunction {
  std::shared_ptr<int> calls = std::make_shared<int>(0);
  rt::Dynamic value = rt::Dynamic(rt::Function::closure([calls = calls](rt::Args) {
    ++*calls;
    return rt::Dynamic();
  }));
};

namespace completeness_detail {

inline void expectSameValue(const rt::Dynamic& seen, const rt::Dynamic& expected) {
  if (seen.isNumber() && expected.isNumber()) {
    EXPECT_NEAR(seen.toFloat(), expected.toFloat(), 1e-9);
  } else if (seen.isInstance() || expected.isInstance()) {
    EXPECT_TRUE(seen == expected) << seen.toString() << " is not " << expected.toString();
  } else {
    EXPECT_EQ(seen.toString(), expected.toString());
  }
}

// A written function must come back as a function that reaches the sample.
inline void expectWrittenBack(const rt::Dynamic& seen, const rt::Dynamic& sample, const CountingFunction* counter) {
  if (!sample.isFunction()) {
    expectSameValue(seen, sample);
    return;
  }
  ASSERT_TRUE(seen.isFunction()) << seen.toString();
  const int before = counter ? *counter->calls : 0;
  seen.asFunction()->call({});
  if (counter) {
    EXPECT_EQ(*counter->calls, before + 1) << "the function read back does not reach the one written";
  }
}

inline void checkWrite(const rt::Dynamic& target, const MemberRow& row, bool restore) {
  const rt::Dynamic before = rt::Reflect::getProperty(target, row.name);
  CountingFunction counter;
  const rt::Dynamic sample = row.sample.isFunction() ? counter.value : row.sample;
  ASSERT_NO_THROW(rt::Reflect::setProperty(target, row.name, sample));
  expectWrittenBack(rt::Reflect::getProperty(target, row.name), sample, row.sample.isFunction() ? &counter : nullptr);
  if (row.effect) expectSameValue(row.effect(target), row.effectExpected);
  if (restore) rt::Reflect::setProperty(target, row.name, before);
}

inline void checkInstanceMember(const rt::ClassInfo& info, const rt::Dynamic* instance, const MemberRow& row) {
  ASSERT_NE(info.findMember(row.name), nullptr) << "no member " << row.name;
  if (!instance) return;
  rt::Dynamic seen;
  ASSERT_NO_THROW(seen = rt::Reflect::getProperty(*instance, row.name));
  switch (row.kind) {
    case MemberRow::Kind::Method: EXPECT_TRUE(seen.isFunction()) << row.name << " is not a method"; break;
    case MemberRow::Kind::Read:
      if (!row.sample.isNull()) expectSameValue(seen, row.sample);
      break;
    case MemberRow::Kind::WriteOnly:
      ASSERT_NO_THROW(rt::Reflect::setProperty(*instance, row.name, row.sample));
      EXPECT_TRUE(rt::Reflect::getProperty(*instance, row.name).isNull()) << row.name << " keeps what was written";
      break;
    default: checkWrite(*instance, row, false);
  }
}

inline void checkStatic(const rt::ClassInfo& info, const MemberRow& row) {
  ASSERT_NE(info.findStatic(row.name), nullptr) << "no static " << row.name;
  const rt::Dynamic target(&info);
  rt::Dynamic seen;
  ASSERT_NO_THROW(seen = rt::Reflect::getProperty(target, row.name));
  if (row.kind == MemberRow::Kind::StaticMethod) {
    EXPECT_TRUE(seen.isFunction()) << row.name << " is not a function";
  }
  if (row.kind == MemberRow::Kind::StaticWrite) checkWrite(target, row, true);
}

}  // namespace completeness_detail

inline void checkClass(const ClassRow& row) {
  SCOPED_TRACE(row.path);
  const rt::ClassInfo* info = rt::Type::resolveClass(row.path);
  ASSERT_NE(info, nullptr) << "not registered";
  rt::Dynamic instance;
  if (row.arguments) {
    ASSERT_TRUE(info->canCreate()) << "cannot be created by name";
    const std::vector<rt::Dynamic> args = row.arguments();
    ASSERT_NO_THROW(instance = rt::Type::createInstance(info, args));
    ASSERT_EQ(rt::Type::getClass(instance), info) << "created as " << rt::Type::getClassName(rt::Type::getClass(instance));
  }
  for (const MemberRow& member : row.members) {
    SCOPED_TRACE(member.name);
    const bool isStatic = member.kind == MemberRow::Kind::StaticRead || member.kind == MemberRow::Kind::StaticWrite ||
                          member.kind == MemberRow::Kind::StaticMethod;
    if (isStatic) {
      completeness_detail::checkStatic(*info, member);
    } else {
      completeness_detail::checkInstanceMember(*info, row.arguments ? &instance : nullptr, member);
    }
  }
}

inline void checkClasses(const std::vector<ClassRow>& rows) {
  for (const ClassRow& row : rows) checkClass(row);
}

}  // namespace brindlekit::testing
