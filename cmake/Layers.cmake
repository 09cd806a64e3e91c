include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)

# Unity builds: each target compiles its .cpp files in batches, one compiler
# run a batch. Under the sanitizers most of a unit's time is spent on the
# inline code of the headers it shares with its neighbours; a batch compiles
# that code once. Measured on a clean sanitized build: about half the CPU time.
option(BEATWICK_UNITY "Compile each target's sources in batches" ON)
set(BEATWICK_UNITY_BATCH 8 CACHE STRING "Sources per batch of a unity build")

# Files that compile alone. A batch is one unit, so file-local names of two of
# its files must differ: the by-name registrations (*Reflection.cpp) and the
# modchart function tables each keep their own small argument readers under
# the same names, and are among the heaviest units anyway. The rest had a
# file-local name that another file of their batch also uses.
set(BEATWICK_UNITY_ALONE_PATTERNS "Reflection\\.cpp$" "/source/modchart/Modchart[A-Za-z]*Functions\\.cpp$")
# The benchmarks' replacement operator new and delete compile alone too: in a
# batch the compiler inlines their bodies (malloc, free) into the neighbours'
# new-expressions and then reports every delete as mismatched.
# The files that take in the X headers (their Window, Bool and None macros and
# types) compile alone as well.
set(BEATWICK_UNITY_ALONE
  bench/DeviceJudgedOffsetBench.cpp
  bench/ScreenJudgedOffsetBench.cpp
  host/X11EventTimes.cpp
  tests/host/XKeyTimeTest.cpp
  tests/host/X11EventTimesTest.cpp
  bench/JudgedOffsetBench.cpp
  bench/AllocationCounter.cpp
  bench/PlayBench.cpp
  bench/UIWidgetBench.cpp
  brindlekit/addons/ui/BkUIGraphicLoaders.cpp
  brindlekit/addons/ui/BkUITooltipManager.cpp
  brindlekit/graphics/atlas/BkAtlas.cpp
  brindlekit/graphics/atlas/BkTexturePackerJsonReader.cpp
  brindlekit/graphics/frames/BkTileFrames.cpp
  brindlekit/math/BkPoint.cpp
  brindlekit/math/BkVector.cpp
  brindlekit/util/BkCollision.cpp
  brindlekit/util/BkGradient.cpp
  source/song/Song.cpp
  tests/brindlekit/addons/ScaleModeTest.cpp
  tests/brindlekit/addons/UIStateTest.cpp
  tests/brindlekit/input/BkActionSetTest.cpp
  tests/brindlekit/math/BkMathTest.cpp
  tests/brindlekit/math/BkVectorTest.cpp
  tests/brindlekit/util/BkPoolTest.cpp
  tests/brindlekit/util/UtilReflectionTest.cpp
  tests/display/GraphicsTest.cpp
  tests/source/play/PlayJudgingTest.cpp)

# beatwick_unity(<target> <sources...>): batches the target's sources when
# unity builds are on, leaving out the files that must compile alone.
function(beatwick_unity target)
  if(NOT BEATWICK_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BEATWICK_UNITY_BATCH})
  # A file included into a batch counts as a header to the compiler, which then
  # warns about every test fixture in an anonymous namespace.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    set(alone OFF)
    if(relative IN_LIST BEATWICK_UNITY_ALONE)
      set(alone ON)
    endif()
    foreach(pattern ${BEATWICK_UNITY_ALONE_PATTERNS})
      if(source MATCHES "${pattern}")
        set(alone ON)
      endif()
    endforeach()
    if(alone)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# beatwick_registrations_unoptimised(<target> <sources...>): in Debug builds the
# by-name registrations compile without optimisation. They are among the
# heaviest units (thousands of small thunks each), -O0 halves their compile
# time, and the tests spend almost none of their time in them. The sanitizers
# stay on. The target's precompiled header is built optimised, which such a
# unit cannot use: in Debug they parse the headers themselves.
function(beatwick_registrations_unoptimised target)
  foreach(source ${ARGN})
    if(source MATCHES "Reflection\\.cpp$")
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS $<$<CONFIG:Debug>:-O0>)
      if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()

# beatwick_layer(<target> <folder> DEPS <libs...> [EXCLUDE <files...>])
# Builds one layer as a static library from every .cpp below <folder>.
function(beatwick_layer target folder)
  cmake_parse_arguments(LAYER "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(excluded ${LAYER_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${LAYER_DEPS})
    beatwick_precompile(${target})
    beatwick_unity(${target} ${sources})
    beatwick_registrations_unoptimised(${target} ${sources})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${LAYER_DEPS})
  endif()
endfunction()

# beatwick_test_suite(<layer> [SHARDS <n>]): one GoogleTest binary per layer
# from tests/<layer>/. With SHARDS, ctest runs the binary as <n> processes that
# each take every n-th test (GoogleTest's own sharding), so a long suite does
# not hold the run's end alone. Every test still runs exactly once.
function(beatwick_test_suite layer)
  cmake_parse_arguments(SUITE "" "SHARDS" "" ${ARGN})
  if(NOT SUITE_SHARDS)
    set(SUITE_SHARDS 1)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${layer}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${layer} ${sources})
  target_link_libraries(test_${layer} PRIVATE ${layer} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${layer} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(test_${layer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  # A test body runs once per case: optimising it buys nothing and costs about
  # half of the suite's compile time. The code under test keeps the build's
  # own level, and the sanitizers stay on for both.
  target_compile_options(test_${layer} PRIVATE $<$<CONFIG:Debug>:-O0>)
  beatwick_precompile(test_${layer} TESTS)
  beatwick_unity(test_${layer} ${sources})
  set(environment "BEATWICK_SOURCE_DIR=${CMAKE_SOURCE_DIR};BEATWICK_BUILD_DIR=${CMAKE_BINARY_DIR};ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy")
  if(SUITE_SHARDS EQUAL 1)
    add_test(NAME ${layer} COMMAND test_${layer} --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${layer} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 900)
    return()
  endif()
  math(EXPR last_shard "${SUITE_SHARDS} - 1")
  foreach(shard RANGE ${last_shard})
    math(EXPR shown "${shard} + 1")
    set(name ${layer}_${shown}_of_${SUITE_SHARDS})
    add_test(NAME ${name} COMMAND test_${layer} --gtest_brief=1
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${SUITE_SHARDS};GTEST_SHARD_INDEX=${shard}"
      TIMEOUT 900)
  endforeach()
endfunction()

# beatwick_test_without_audio(<layer> <filter>): runs the tests matching
# <filter> again where no audio device can be opened (OpenAL is given no
# driver), so the silent playback path is exercised as well.
function(beatwick_test_without_audio layer filter)
  if(NOT TARGET test_${layer})
    return()
  endif()
  add_test(NAME ${layer}_without_audio COMMAND test_${layer} --gtest_brief=1 --gtest_filter=${filter}
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${layer}_without_audio PROPERTIES
    ENVIRONMENT "BEATWICK_SOURCE_DIR=${CMAKE_SOURCE_DIR};BEATWICK_BUILD_DIR=${CMAKE_BINARY_DIR};ALSOFT_DRIVERS=none;SDL_AUDIODRIVER=dummy"
    TIMEOUT 300)
endfunction()
