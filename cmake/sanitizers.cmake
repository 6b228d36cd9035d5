# Checked builds, for CI and for hunting faults by hand:
#   TAVRO_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer on
#                   everything; any report ends the process with an error.
#                   Leaks inside fontconfig are passed over with
#                   LSAN_OPTIONS=suppressions=.ci/lsan.supp (as .ci/run does).
#   TAVRO_FUZZ      libFuzzer targets (tests/fuzz); needs clang. Everything
#                   is instrumented for coverage so the fuzzer sees the
#                   platform's branches, not only the target's.
option(TAVRO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TAVRO_FUZZ "Build the fuzz targets with libFuzzer (clang only)" OFF)

if(TAVRO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(TAVRO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TAVRO_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
