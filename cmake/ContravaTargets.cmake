# The time limit of a test case that names none of its own: a backstop against a hang, not a measure of speed.
# The heaviest cases take about a minute on a loaded machine and several in a sanitizer build on a busy
# two-core one.
set(CONTRAVA_TEST_TIMEOUT 600)

# contrava_add_tests(NAME <target> SOURCES <files...> LIBS <libs...> [OWN_SANDBOX] [HEADLESS] [LAUNCHER <script>]
#                    [SKIP_REGEX <regex>] [TIMEOUT <seconds>] [CASE_PER_PROCESS <suites...>])
# One GoogleTest executable; each of its test suites becomes a ctest entry that runs the suite's cases in one
# process, and each case keeps its own time limit inside it. OWN_SANDBOX: the program's own main
# sets up its home and settings folders (the shared sandbox would move them again). LAUNCHER: the program
# is listed and run through this command (a display server, say). HEADLESS: the program links no Qt Widgets,
# as the headless code it tests. SKIP_REGEX: a suite whose output matches
# is reported as skipped. TIMEOUT: each case's limit, when it needs more than the usual 600 s (so a hang fails
# in minutes, with the case's name). CASE_PER_PROCESS: suites whose cases each get a process of their own, as the
# code they test keeps state for the life of a process.
function(contrava_add_tests)
  cmake_parse_arguments(T "OWN_SANDBOX;HEADLESS" "NAME;LAUNCHER;SKIP_REGEX;TIMEOUT" "SOURCES;LIBS;CASE_PER_PROCESS" ${ARGN})
  if(NOT CONTRAVA_BUILD_TESTS OR NOT T_SOURCES)
    return()
  endif()
  # Every test program runs with its own settings and user folders.
  set(_sandbox ${CMAKE_SOURCE_DIR}/tests/support/UserFoldersSandbox.cpp)
  if(T_OWN_SANDBOX)
    set(_sandbox)
  endif()
  add_executable(${T_NAME} ${T_SOURCES} ${_sandbox} ${CMAKE_SOURCE_DIR}/tests/support/CaseTimeLimit.cpp)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  # A test source includes only part of the precompiled set, so loading it costs more than it saves there;
  # the unity batches share the headers' parsing instead.
  set_target_properties(${T_NAME} PROPERTIES CONTRAVA_NO_PCH ON)
  # The test programs' own code is mostly test-framework macros and templates, costly to optimise and quick to
  # run either way: it is compiled unoptimised (still instrumented), while the code under test keeps its level.
  if(CONTRAVA_SANITIZE)
    target_compile_options(${T_NAME} PRIVATE -O0)
  endif()
  # In a unity batch, a fixture in one source's anonymous namespace counts as a header's to GCC, which then
  # warns about every case derived from it; the fixture is still private to its batch.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${T_NAME} PRIVATE -Wno-subobject-linkage)
  endif()
  set(_qt Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Concurrent Qt5::Test)
  if(T_HEADLESS)
    list(REMOVE_ITEM _qt Qt5::Widgets)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main ${_qt} Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE CONTRAVA_DATA_DIR="${CONTRAVA_DATA_DIR}"
                             CONTRAVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The sanitizer options are also built into the program, so that they hold when it is run by hand.
  if(CONTRAVA_SANITIZE)
    target_sources(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/SanitizerOptions.cpp)
    set_source_files_properties(${CMAKE_SOURCE_DIR}/cmake/SanitizerOptions.cpp PROPERTIES COMPILE_DEFINITIONS
                                CONTRAVA_LSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  if(T_LAUNCHER)
    set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR ${T_LAUNCHER})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${CONTRAVA_TEST_TIMEOUT})
  endif()
  # Reported as skipped only when every case that ran was skipped (the marker comes from CaseTimeLimit.cpp);
  # a program may add its own reasons.
  set(_skip "every case that ran was skipped")
  if(T_SKIP_REGEX)
    set(_skip "${_skip}|${T_SKIP_REGEX}")
  endif()
  _contrava_discover_suites(${T_NAME} "${T_LAUNCHER}" ${T_TIMEOUT} "${_skip}" "${T_CASE_PER_PROCESS}"
    "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp;CONTRAVA_CASE_TIMEOUT=${T_TIMEOUT}")
endfunction()

# One ctest entry per test suite of the program, found when ctest starts (cmake/GTestSuitesDiscover.cmake).
function(_contrava_discover_suites target launcher case_timeout skip per_case env)
  set(_base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
  string(CONCAT _content
    "if(NOT EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "  return()\n"
    "endif()\n"
    "if(NOT EXISTS [==[${_base}.cmake]==] OR NOT [==[${_base}.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==]\n"
    "   OR NOT [==[${_base}.cmake]==] IS_NEWER_THAN [==[${_base}_include.cmake]==])\n"
    "  set(EXE [==[$<TARGET_FILE:${target}>]==])\n"
    "  set(EMULATOR [==[${launcher}]==])\n"
    "  set(WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "  set(CASE_TIMEOUT ${case_timeout})\n"
    "  set(SKIP_REGEX [==[${skip}]==])\n"
    "  set(ENV [==[${env}]==])\n"
    "  set(PER_CASE [==[${per_case}]==])\n"
    "  set(OUT [==[${_base}.cmake]==])\n"
    "  include([==[${CMAKE_SOURCE_DIR}/cmake/GTestSuitesDiscover.cmake]==])\n"
    "endif()\n"
    "include([==[${_base}.cmake]==])\n")
  file(GENERATE OUTPUT ${_base}_include.cmake CONTENT "${_content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_base}_include.cmake)
endfunction()

# contrava_add_tool_test(NAME <test> COMMAND <program or target> [arguments...] [TIMEOUT <seconds>]
#                        [UNTOUCHED <settings file>] [ENVIRONMENT <VAR=value>...])
# A ctest entry that runs a tool or demo rather than a GoogleTest program: it has no test sandbox of its own,
# so it runs in a private home (cmake/run-in-private-home.sh), a fresh folder under the build tree's
# private-homes/ for each run, and never reads or writes the real user's settings. UNTOUCHED names a file
# under the configuration folder that the tool must not write (it would write the user's when run by hand).
function(contrava_add_tool_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT;UNTOUCHED" "COMMAND;ENVIRONMENT" ${ARGN})
  if(T_UNTOUCHED)
    list(APPEND T_ENVIRONMENT "PRIVATE_HOME_UNTOUCHED=${T_UNTOUCHED}")
  endif()
  list(POP_FRONT T_COMMAND _program)
  if(TARGET ${_program})
    set(_program $<TARGET_FILE:${_program}>)
  endif()
  add_test(NAME ${T_NAME}
           COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/run-in-private-home.sh ${CMAKE_BINARY_DIR}/private-homes/${T_NAME}
                   ${_program} ${T_COMMAND})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT ${CONTRAVA_TEST_TIMEOUT})
  endif()
  # ENVIRONMENT stays last: its list would swallow the properties after it.
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${T_ENVIRONMENT}")
endfunction()

# contrava_add_module_tests(<library> <folder>): the tests/ folder beside a module's code.
function(contrava_add_module_tests LIB DIR NAME)
  file(GLOB _tests CONFIGURE_DEPENDS ${DIR}/tests/*.cpp ${DIR}/tests/*.h)
  contrava_add_tests(NAME ${NAME} SOURCES ${_tests} LIBS ${LIB} ${ARGN})
endfunction()

# contrava_copy_program_data(<target> <data target> <comment>): copies everything under the calling
# folder's data/ into the program folder, as the target's dependency.
function(contrava_copy_program_data TARGET DATA_TARGET COMMENT)
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR}/data)
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${_dir} ${_dir}/*)
  set(_outputs)
  foreach(f IN LISTS _files)
    add_custom_command(OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_dir}/${f} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${f}
      DEPENDS ${_dir}/${f}
      COMMENT "${COMMENT} ${f}" VERBATIM)
    list(APPEND _outputs ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${f})
  endforeach()
  add_custom_target(${DATA_TARGET} DEPENDS ${_outputs})
  add_dependencies(${TARGET} ${DATA_TARGET})
endfunction()
