#pragma once
// Whether an object is exactly of a class, not of a subclass: the test the
// per-frame fast paths make before they skip calls that only a subclass
// could observe. It compares the type records by address, which costs one
// load less than std::type_info's equality and never compares names (that
// equality compares the names whenever the records differ, i.e. for every
// subclass object). A class whose record exists twice (once per shared
// library) may answer false for an object of exactly that class; callers
// then take their general path, which is always right.
#include <typeinfo>

namespace brindlekit {

template <class Exact, class Object>
bool isExactly(const Object& object) {
  return &typeid(object) == &typeid(Exact);
}

}  // namespace brindlekit
