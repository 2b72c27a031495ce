# Whole-program check of the rescue levels: a rescue level played to its cage.
if(TWINROLL_TESTS)
  add_test(NAME meta_rescue_level COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/meta_rescue.sh
           $<TARGET_FILE:twinroll-sim> ${CMAKE_SOURCE_DIR}/assets)
endif()
