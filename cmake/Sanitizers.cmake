if(CONTRAVA_SANITIZE)
  set(_san_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_san_flags} -O1)
  add_link_options(${_san_flags})
endif()

# The sanitizer build is the test build: its reports need function names and lines, not variables, and full
# debug information doubles what every object costs to compile and link.
if(CONTRAVA_SANITIZE)
  set(CMAKE_C_FLAGS_DEBUG "-g1")
  set(CMAKE_CXX_FLAGS_DEBUG "-g1")
endif()
