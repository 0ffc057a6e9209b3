# AddressSanitizer (with leak checking) and UndefinedBehaviorSanitizer for the whole build.
option(VELK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# Fuzzing build (clang): the same sanitizers, and the whole library instrumented for
# libFuzzer's coverage feedback; the fuzz targets link libFuzzer's driver, the test
# suites and programs run as in any sanitizer build. One build serves both.
option(VELK_FUZZ "Build the libFuzzer targets, under the sanitizers (needs clang)" OFF)

if(VELK_SANITIZE OR VELK_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VELK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELK_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
