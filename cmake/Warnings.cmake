# Warnings are errors in CI builds (scripts/test turns this on); a local build only warns.
option(TWINROLL_WERROR "Treat compiler warnings as errors" OFF)
if(TWINROLL_WERROR)
  add_compile_options(-Werror)
endif()
