# The time limit of a test case that names none of its own.
set(CONTRAVA_TEST_TIMEOUT 120)

# contrava_add_tests(NAME <target> SOURCES <files...> LIBS <libs...> [OWN_SANDBOX] [LAUNCHER <script>]
#                    [SKIP_REGEX <regex>] [TIMEOUT <seconds>])
# One GoogleTest executable; each test case becomes its own ctest entry. OWN_SANDBOX: the program's own main
# sets up its home and settings folders (the shared sandbox would move them again). LAUNCHER: the program
# is listed and run through this command (a display server, say). SKIP_REGEX: a case whose output matches
# is reported as skipped. TIMEOUT: each case's limit, when it needs more than the usual 120 s (so a hang fails
# in minutes, with the case's name).
function(contrava_add_tests)
  cmake_parse_arguments(T "OWN_SANDBOX" "NAME;LAUNCHER;SKIP_REGEX;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT CONTRAVA_BUILD_TESTS OR NOT T_SOURCES)
    return()
  endif()
  # Every test program runs with its own settings and user folders.
  set(_sandbox ${CMAKE_SOURCE_DIR}/tests/support/UserFoldersSandbox.cpp)
  if(T_OWN_SANDBOX)
    set(_sandbox)
  endif()
  add_executable(${T_NAME} ${T_SOURCES} ${_sandbox})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  # The test programs' own code is mostly test-framework macros and templates, costly to optimise and quick to
  # run either way: it is compiled unoptimised (still instrumented), while the code under test keeps its level.
  if(CONTRAVA_SANITIZE)
    target_compile_options(${T_NAME} PRIVATE -O0)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main
                        Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Concurrent Qt5::Test Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE CONTRAVA_DATA_DIR="${CONTRAVA_DATA_DIR}"
                             CONTRAVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The ENVIRONMENT list below reaches the discovered tests only up to its first entry; the sanitizer
  # options are therefore also built into the program.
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
  set(_skip)
  if(T_SKIP_REGEX)
    set(_skip SKIP_REGULAR_EXPRESSION "${T_SKIP_REGEX}")
  endif()
  # ENVIRONMENT stays last: its list would swallow the properties after it.
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES
      TIMEOUT ${T_TIMEOUT}
      ${_skip}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp")
endfunction()

# contrava_add_tool_test(NAME <test> COMMAND <program or target> [arguments...] [TIMEOUT <seconds>]
#                        [ENVIRONMENT <VAR=value>...])
# A ctest entry that runs a tool or demo rather than a GoogleTest program: it has no test sandbox of its own,
# so it runs in a private home (cmake/run-in-private-home.sh), a fresh folder under the build tree's
# private-homes/ for each run, and never reads or writes the real user's settings.
function(contrava_add_tool_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND;ENVIRONMENT" ${ARGN})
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
