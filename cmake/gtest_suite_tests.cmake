# Writes CTEST_FILE: one ctest per GoogleTest suite of TEST_EXECUTABLE, named after the suite and
# running it with --gtest_filter. A test process under the sanitizers costs about a quarter of a
# CPU second to start, so a test per process would spend most of the suite's time starting.
#
# The instances of a typed or value-parameterised suite (`Prefix/Suite/0.`, `Prefix/Suite/1.`,
# ... in --gtest_list_tests) are one ctest, `Prefix/Suite`, filtering for each instance by its
# exact name, so every test still runs exactly once.
#
# Run with `cmake -P` after the build (viralrush_add_suite_tests in CMakeLists.txt) or included
# when ctest starts; reads:
#   TEST_EXECUTABLE  the GoogleTest program
#   CTEST_FILE       the file to write (add_test and set_tests_properties calls)
#   EXCLUDE_SUITES   suites registered some other way (a list)
#   ENVIRONMENT      the tests' environment (a list of NAME=value)
cmake_policy(VERSION 3.25)
if(NOT EXISTS "${TEST_EXECUTABLE}")
  message(FATAL_ERROR "cannot list the tests of ${TEST_EXECUTABLE}: it does not exist")
endif()
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors
                RESULT_VARIABLE listing_status TIMEOUT 60)
if(NOT listing_status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${listing_status}):\n"
                      "${listing}${listing_errors}")
endif()

# The comments after a name (a type or a parameter printed) may hold anything, semicolons and
# brackets too, which would upset the split into lines: they go first. Then a suite line starts
# in the first column and ends in "."; test lines are indented. A suite with no test left to run
# (all disabled or excluded) is not registered.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(groups "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ][^ ]*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    set(test_name "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_|/DISABLED_" OR test_name MATCHES "^DISABLED_")
      continue()
    endif()
    string(REGEX REPLACE "/[0-9]+$" "" group "${suite}")
    if(group IN_LIST EXCLUDE_SUITES)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${group}" key)
    if(NOT group IN_LIST groups)
      list(APPEND groups "${group}")
      set(filter_${key} "")
    endif()
    if(NOT "${suite}.*" IN_LIST filter_${key})
      list(APPEND filter_${key} "${suite}.*")
    endif()
  endif()
endforeach()
if(groups STREQUAL "")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests:\n${listing}")
endif()

set(script "")
foreach(group IN LISTS groups)
  string(MAKE_C_IDENTIFIER "${group}" key)
  list(JOIN filter_${key} ":" filter)
  string(APPEND script "add_test([==[${group}]==] [==[${TEST_EXECUTABLE}]==] "
                       "[==[--gtest_filter=${filter}]==] --gtest_color=no)\n")
  if(NOT ENVIRONMENT STREQUAL "")
    string(APPEND script "set_tests_properties([==[${group}]==] PROPERTIES ENVIRONMENT "
                         "[==[${ENVIRONMENT}]==])\n")
  endif()
endforeach()
# Left alone when nothing changed, so that what reads it is not made to run again.
if(EXISTS "${CTEST_FILE}")
  file(READ "${CTEST_FILE}" previous)
  if(previous STREQUAL script)
    return()
  endif()
endif()
file(WRITE "${CTEST_FILE}" "${script}")
