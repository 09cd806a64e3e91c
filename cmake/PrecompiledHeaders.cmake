# beatwick_precompile(<target> [TESTS]): gives <target> a precompiled header of
# the standard library headers the code uses most and, for the test suites,
# GoogleTest. Parsing these is a third to a half of a typical unit's compile
# under the sanitizers.
#
# Only headers that never change with the code belong here: a change to one
# rebuilds every unit of every target. The project's own headers stay out, even
# runtime/Dynamic.h (included by about 500 of 800 units, so a change to it
# should not rebuild the other 300). The code still includes what it uses, and
# BEATWICK_PCH=OFF builds without, to check that.
option(BEATWICK_PCH "Precompile the common headers" ON)

# Not <filesystem> (nor the stream headers): it brings std::quoted, which
# argument-dependent lookup prefers to a unit's own quoted(std::string_view).
set(BEATWICK_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstring> <deque> <functional> <limits> <map> <memory> <optional>
  <set> <span> <string> <string_view> <tuple> <typeindex> <unordered_map> <utility> <variant> <vector>)

function(beatwick_precompile target)
  cmake_parse_arguments(PCH "TESTS" "" "" ${ARGN})
  if(NOT BEATWICK_PCH)
    return()
  endif()
  set(headers ${BEATWICK_PCH_HEADERS})
  if(PCH_TESTS)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
