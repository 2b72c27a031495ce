# Bosses: every assets/replays/BossN.json is a test bossN_replay that plays the boss scene
# "BossN" on a throw-away record to the boss's defeat, the exit door and the completed level
# (tests/levels/boss_replay.sh), so a new boss scene needs a replay file and no edit here.
if(TWINROLL_TESTS)
  file(GLOB _boss_replays CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/replays/Boss*.json)
  set(_boss_replay_tests)
  foreach(replay ${_boss_replays})
    get_filename_component(_name ${replay} NAME_WE)
    if(NOT _name MATCHES "^Boss([1-9][0-9]*)$")
      message(FATAL_ERROR "${replay}: a boss replay is named BossN.json")
    endif()
    set(_test boss${CMAKE_MATCH_1}_replay)
    add_test(NAME ${_test} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/levels/boss_replay.sh $<TARGET_FILE:twinroll-sim> ${replay})
    list(APPEND _boss_replay_tests ${_test})
  endforeach()
  if(_boss_replay_tests)
    set_tests_properties(${_boss_replay_tests} PROPERTIES TIMEOUT 900)
  endif()
endif()

# The arena tests load the boss scenes through the game (tests/bosses/arena_test.cpp).
if(TARGET test_bosses)
  target_link_libraries(test_bosses PRIVATE tr_app)
endif()
