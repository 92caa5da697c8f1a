# Runs the probe program as ctest runs a suite and checks what the time limit does: a case that hangs (for ten
# minutes) stops the program long before its end and is named; a suite whose cases all skipped says so. The
# bounds leave room for the stacks' printing, whose symbolizer starts slowly on a loaded machine.
# Expects PROBE (the program).

set(ENV{CONTRAVA_CASE_TIMEOUT} 2)
string(TIMESTAMP _start "%s")
execute_process(COMMAND ${PROBE} --gtest_filter=Hang.* TIMEOUT 240 RESULT_VARIABLE _rc OUTPUT_VARIABLE _out
                ERROR_VARIABLE _err)
string(TIMESTAMP _end "%s")
math(EXPR _took "${_end} - ${_start}")
if(_rc EQUAL 0 OR _took GREATER 180)
  message(FATAL_ERROR "A hanging case ran ${_took} s and ended with ${_rc}:\n${_out}${_err}")
endif()
if(NOT _err MATCHES "\\[  TIMEOUT \\] Hang\\.Forever did not finish within its 2 s limit")
  message(FATAL_ERROR "The hanging case was not named:\n${_out}${_err}")
endif()
# Every thread's stack follows, the hanging case's among them.
if(NOT _err MATCHES "--- stack of thread [0-9]+ " OR NOT _err MATCHES "Hang_Forever_Test")
  message(FATAL_ERROR "The threads' stacks were not printed:\n${_out}${_err}")
endif()

execute_process(COMMAND ${PROBE} --gtest_filter=Skips.* TIMEOUT 120 RESULT_VARIABLE _rc OUTPUT_VARIABLE _out
                ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0 OR NOT _out MATCHES "every case that ran was skipped")
  message(FATAL_ERROR "A suite of skipped cases was not reported as skipped (${_rc}):\n${_out}${_err}")
endif()
