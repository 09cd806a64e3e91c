# Builds the runtime and platform layers in Release (nothing else) and runs
# the readers' fault cases there. Run by ctest as a script:
#   cmake -DSOURCE_DIR=<repo> -DBUILD_DIR=<folder> -P ReleaseFaultCases.cmake
# The sanitizers turn a division by zero into a report; in Release it is a
# signal, which is what a player's build meets.
foreach(step configure build run)
  if(step STREQUAL "configure")
    set(command ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G Ninja -DCMAKE_BUILD_TYPE=Release
                -DBEATWICK_READERS_ONLY=ON -DBEATWICK_TESTS=OFF -DBEATWICK_BENCH=OFF)
  elseif(step STREQUAL "build")
    set(command ${CMAKE_COMMAND} --build ${BUILD_DIR} --target test_fault_cases -j 3)
  else()
    set(command ${BUILD_DIR}/bin/test_fault_cases --gtest_brief=1)
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Release fault cases: ${step} failed (${result})")
  endif()
endforeach()
