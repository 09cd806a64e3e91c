include(${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaders.cmake)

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
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${LAYER_DEPS})
  endif()
endfunction()

# beatwick_test_suite(<layer>): one GoogleTest binary per layer from tests/<layer>/.
function(beatwick_test_suite layer)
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
  add_test(NAME ${layer} COMMAND test_${layer} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${layer} PROPERTIES
    ENVIRONMENT "BEATWICK_SOURCE_DIR=${CMAKE_SOURCE_DIR};BEATWICK_BUILD_DIR=${CMAKE_BINARY_DIR};ALSOFT_DRIVERS=null;SDL_AUDIODRIVER=dummy"
    TIMEOUT 900)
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
