# Checks of the game as a new user meets it.
if(TWINROLL_TESTS)
  # With no display the game says it needs one and exits, instead of running unseen.
  add_test(NAME game_needs_display COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/no_display.sh $<TARGET_FILE:twinroll>)
  set_tests_properties(game_needs_display PROPERTIES TIMEOUT 60)
endif()
