# OMBRELIS_SANITIZE builds everything with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer. Every program of the build (the application, the
# DICOM helper, the tests, the benchmarks) carries its own run-time options, so
# it checks for leaks and reads the suppressions of cmake/sanitizers/ however
# it is started; ASAN_OPTIONS, LSAN_OPTIONS and UBSAN_OPTIONS still override.

option(OMBRELIS_SANITIZE
  "Build with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer" OFF)

# How many times slower the sanitizer build runs than the plain one. The
# time limits that tell a slow run from a hung one (the file helpers' in the
# program, each test case's, the tests' bounded waits) grow by it.
if(OMBRELIS_SANITIZE)
  set(OMBRELIS_BUILD_SLOWDOWN 3)
else()
  set(OMBRELIS_BUILD_SLOWDOWN 1)
endif()
add_compile_definitions(OMBRELIS_BUILD_SLOWDOWN=${OMBRELIS_BUILD_SLOWDOWN})

if(OMBRELIS_SANITIZE)
  # Frame pointers give the fast unwinder whole stacks through our code.
  # -O1 and line tables only, as the sanitizers' own guides advise: reports
  # still name file and line, the build takes far less time, and the checks
  # find more than at -O2, which folds away some of what they watch.
  # GCC's maybe-uninitialized analysis misreads the sanitizers' instrumented
  # code (in std::function and std::regex, among others): that warning is
  # left to the plain build, which makes every other warning an error alike.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -O1 -g1
                      -Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined)

  add_library(ombrelis_sanitizer_defaults OBJECT
    "${CMAKE_CURRENT_LIST_DIR}/sanitizers/SanitizerDefaults.cpp")
  target_compile_definitions(ombrelis_sanitizer_defaults PRIVATE
    OMBRELIS_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp"
    OMBRELIS_UBSAN_SUPPRESSIONS="${CMAKE_CURRENT_LIST_DIR}/sanitizers/ubsan.supp")
  # Its dlclose must be seen by the libraries, which an executable's own
  # symbols are not unless exported.
  target_link_options(ombrelis_sanitizer_defaults INTERFACE "LINKER:--export-dynamic-symbol=dlclose")

  # The options are functions the sanitizer run time looks up in the program
  # itself, so every executable is given them once all targets exist.
  function(ombrelis_give_sanitizer_defaults directory)
    ombrelis_all_targets(targets "${directory}")
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_libraries(${target} PRIVATE ombrelis_sanitizer_defaults)
      endif()
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}"
    CALL ombrelis_give_sanitizer_defaults "${PROJECT_SOURCE_DIR}")
endif()
