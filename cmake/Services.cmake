# Whole-program check of the remote configuration: a loopback server's mergeLevel decides
# what follows level 2 (tests/scripts/remote_merge_level.sh).
if(TWINROLL_TESTS)
  add_test(NAME remote_merge_level
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/remote_merge_level.sh $<TARGET_FILE:twinroll-sim>
                   ${CMAKE_SOURCE_DIR}/assets/replays)
  set_tests_properties(remote_merge_level PROPERTIES TIMEOUT 900)
endif()
