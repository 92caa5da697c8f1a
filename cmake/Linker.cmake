# LLVM's linker where it is installed: it links the large sanitizer-built libraries and test programs in a
# fraction of the time of the default one.
find_program(CONTRAVA_LLD ld.lld)
if(CONTRAVA_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" CONTRAVA_HAS_LLD)
  if(CONTRAVA_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
