# AddressSanitizer + UndefinedBehaviorSanitizer build (scripts/test --sanitize builds it in
# build-asan/). Every undefined-behaviour report stops the program, so a test cannot pass
# over one; leaks are reported at exit (suppressions for system libraries: scripts/sanitize/lsan.supp).
option(TWINROLL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(TWINROLL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TWINROLL_SANITIZE)
  # Preloaded by scripts/test --sanitize (see the file's comment); built without sanitizers.
  add_library(twinroll_keep_loaded SHARED ${CMAKE_SOURCE_DIR}/scripts/sanitize/keep_loaded.c)
  target_compile_options(twinroll_keep_loaded PRIVATE -fno-sanitize=all)
  target_link_options(twinroll_keep_loaded PRIVATE -fno-sanitize=all)
endif()
