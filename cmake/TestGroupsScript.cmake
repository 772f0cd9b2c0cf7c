# Run after a test executable is linked: lists its cases and writes the ctest
# file that runs them a few at a time, each group in a process of its own.
#
# A test process pays for its start (some 230 shared libraries, the X and
# OpenGL connections, the fonts) and, in the sanitizer build, for the leak
# check at its exit: from 0.5 s to nearly 2 s a process, as much as many
# cases take. Cases of one suite share a group, so a failure still names its
# suite, and gtest's output names the case.
#
# Variables: TEST_EXECUTABLE, FILTER, RUN_CASE, CASE_LIMIT, RETRY_TRACER_CRASH,
# MAX_CASES, WORKING_DIRECTORY, CTEST_FILE, LABELS, RUN_SERIAL.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests "--gtest_filter=${FILTER}"
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_status
  TIMEOUT 60)
if(NOT listing_status EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${TEST_EXECUTABLE} failed (${listing_status}):\n"
                      "${listing}${listing_errors}")
endif()

# gtest lists "Suite." then "  Case" lines; parameterised and typed cases
# carry a "  # GetParam() = ..." remark after their name.
set(suites "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" suite_key)
    if(NOT DEFINED cases_${suite_key})
      list(APPEND suites "${suite}")
      set(cases_${suite_key} "")
    endif()
  elseif(line MATCHES "^  ([^ #]+)")
    list(APPEND cases_${suite_key} "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
# Appends the ctest lines of one group, named NAME, of the cases listed in
# the variable CASES_VARIABLE. A function, not a macro: its variables must
# not overwrite those of the loop that cuts a suite into parts.
function(add_group name cases_variable)
  list(LENGTH ${cases_variable} count)
  math(EXPR limit "${CASE_LIMIT} * ${count}")
  list(JOIN ${cases_variable} ":" filter)
  set(text
    "add_test([==[${name}]==] [==[${RUN_CASE}]==] ${limit} ${RETRY_TRACER_CRASH} [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n")
  string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]")
  if(LABELS)
    string(APPEND text " LABELS [==[${LABELS}]==]")
  endif()
  if(RUN_SERIAL)
    string(APPEND text " RUN_SERIAL TRUE")
  endif()
  string(APPEND text ")\n")
  set(script "${script}${text}" PARENT_SCOPE)
endfunction()

# A large suite is cut into parts of about equal size, so that no part
# holds the others back at the end of a parallel run.
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" suite_key)
  list(LENGTH cases_${suite_key} count)
  math(EXPR parts "(${count} + ${MAX_CASES} - 1) / ${MAX_CASES}")
  if(parts LESS_EQUAL 1)
    add_group("${suite}" cases_${suite_key})
    continue()
  endif()
  set(first 0)
  foreach(part RANGE 1 ${parts})
    math(EXPR last "${count} * ${part} / ${parts} - 1")
    set(part_cases "")
    foreach(i RANGE ${first} ${last})
      list(GET cases_${suite_key} ${i} name)
      list(APPEND part_cases "${name}")
    endforeach()
    add_group("${suite}#${part}" part_cases)
    math(EXPR first "${last} + 1")
  endforeach()
endforeach()

file(WRITE "${CTEST_FILE}" "${script}")
