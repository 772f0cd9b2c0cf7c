// Run-time options of the sanitizer build, looked up by the sanitizers in the
// program itself: leak checking on, the project's suppressions read, and any
// undefined behaviour fatal, so that a test that meets one fails.

#define OMBRELIS_SANITIZER_OPTIONS extern "C" __attribute__((visibility("default"), used)) const char*

OMBRELIS_SANITIZER_OPTIONS __asan_default_options() {
  return "detect_leaks=1:check_initialization_order=1";
}

// Allocation stacks by frame pointers (the default): the slow unwinder,
// called inside malloc, takes libgcc's frame-table lock, which llvmpipe's
// JIT already holds while it registers code and allocates, and the test
// hangs for ever. Stacks through libraries built without frame pointers end
// early, but still name the library that allocated, which is what a
// suppression matches.
OMBRELIS_SANITIZER_OPTIONS __lsan_default_options() {
  return "fast_unwind_on_malloc=1:print_suppressions=0:suppressions=" OMBRELIS_LSAN_SUPPRESSIONS;
}

OMBRELIS_SANITIZER_OPTIONS __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1:suppressions=" OMBRELIS_UBSAN_SUPPRESSIONS;
}

// Libraries stay loaded until the program ends. Mesa's driver, loaded for the
// first OpenGL context and unloaded with the display, keeps caches for the
// life of the process that only its own globals point to: once it is
// unloaded those look leaked, and their stacks, now pointing into unmapped
// code, name whatever library later took the addresses. Kept loaded, its
// memory stays reachable as it is while it runs, and every stack names its
// library. Exported from each program (see Sanitizers.cmake), so that it
// takes the place of the C library's for every caller.
extern "C" __attribute__((visibility("default"), used)) int dlclose(void*) { return 0; }
