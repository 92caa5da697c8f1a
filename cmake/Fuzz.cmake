# The fuzz build (make fuzz): clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build folder of its own. Every library is instrumented for coverage; only the fuzz programs link libFuzzer's
# main (tests/fuzz).
option(CONTRAVA_FUZZ "Build the fuzz targets (clang only)" OFF)
if(CONTRAVA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz build needs clang: configure with CC=clang CXX=clang++")
  endif()
  # A fault of either sanitizer stops the run, so libFuzzer keeps the input that caused it.
  set(_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_fuzz_flags} -O1)
  # GCC's default, which the entity pools' sized delete relies on.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fsized-deallocation>)
  add_link_options(-fsanitize=address,undefined)
  set(CMAKE_C_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
endif()
