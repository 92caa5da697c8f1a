# Run by ctest before the tests (through the test directory's include file): lists a GoogleTest program's cases
# and adds one ctest entry per test suite, which runs the suite's cases in one process. Starting a sanitized Qt
# program costs more than most cases take, so a process per case would spend most of the run starting up.
#
# Expects: EXE, EMULATOR (may be empty), WORKDIR, CASE_TIMEOUT, SKIP_REGEX, ENV (a list), OUT (the file of
# add_test calls to write), PER_CASE (suites whose cases each need a process of their own: the code they test
# keeps state for the life of a process).

set(_cmd ${EMULATOR} ${EXE} --gtest_list_tests)
execute_process(COMMAND ${_cmd} WORKING_DIRECTORY "${WORKDIR}" TIMEOUT 120
                OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${EXE} failed (${_rc}):\n${_listing}\n${_errors}")
endif()

string(REPLACE ";" "\\;" _listing "${_listing}")
string(REPLACE "\n" ";" _lines "${_listing}")
set(_suites)
set(_suite)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( +#.*)?$")
    set(_suite "${CMAKE_MATCH_1}")
    list(APPEND _suites "${_suite}")
    set(_cases_${_suite})
  elseif(_suite AND _line MATCHES "^  ([A-Za-z0-9_/]+)")
    list(APPEND _cases_${_suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

# Backstop for the whole process: every case may use its own limit, plus start-up and shut-down. The limit
# per case is kept inside the program (tests/support/CaseTimeLimit.cpp), which names the case that overran.
set(_emulator "")
if(EMULATOR)
  set(_emulator "[==[${EMULATOR}]==]")
endif()
set(_content "")
macro(_add_entry name filter timeout)
  string(APPEND _content
    "add_test([==[${name}]==] ${_emulator} [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] "
    "TIMEOUT ${timeout} SKIP_REGULAR_EXPRESSION [==[${SKIP_REGEX}]==] "
    "ENVIRONMENT [==[${ENV}]==])\n")
endmacro()
foreach(_suite IN LISTS _suites)
  list(FIND PER_CASE "${_suite}" _per_case)
  if(_per_case GREATER -1)
    foreach(_case IN LISTS _cases_${_suite})
      _add_entry("${_suite}.${_case}" "${_suite}.${_case}" ${CASE_TIMEOUT})
    endforeach()
  else()
    list(LENGTH _cases_${_suite} _count)
    math(EXPR _backstop "${CASE_TIMEOUT} * (${_count} + 1)")
    _add_entry("${_suite}.*" "${_suite}.*" ${_backstop})
  endif()
endforeach()
file(WRITE "${OUT}" "${_content}")
