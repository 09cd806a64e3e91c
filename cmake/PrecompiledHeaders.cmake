# beatwick_precompile(<target> [TESTS]): gives <target> a precompiled header of
# what nearly every unit parses anyway: the standard library headers the code
# uses most, the dynamic value (every layer's interface speaks it) and, for the
# test suites, GoogleTest. Parsing these is a third to a half of a typical
# unit's compile under the sanitizers.
#
# Only headers that seldom change belong here: a change to one rebuilds every
# unit of every target. Engine and game headers stay out (touching BkSprite.h
# must not rebuild the whole tree). The code still includes what it uses, and
# BEATWICK_PCH=OFF builds without, to check that.
option(BEATWICK_PCH "Precompile the common headers" ON)

set(BEATWICK_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <span>
  <string> <string_view> <unordered_map> <utility> <variant> <vector>
  "${CMAKE_SOURCE_DIR}/runtime/Dynamic.h" "${CMAKE_SOURCE_DIR}/runtime/Error.h")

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
