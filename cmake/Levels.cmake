# Levels: Tiled maps (assets/levels/*.tmj) loaded as scenes, the level tool, and the replay
# test of every shipped level.
#
# The map converter (tools/levels/TiledMap.cpp) is linked into everything that links the
# game (tr_app): it registers the ".tmj" scene format, so the build list names the maps
# themselves and nothing is generated. twinroll-levels prints the scene a map becomes.
add_library(tr_levels_lib STATIC ${CMAKE_SOURCE_DIR}/tools/levels/TiledMap.cpp)
target_link_libraries(tr_levels_lib PUBLIC tr_data)
target_include_directories(tr_levels_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools/levels)
add_library(tr_levels INTERFACE)
target_link_libraries(tr_levels INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tr_levels_lib>")
target_include_directories(tr_levels INTERFACE ${CMAKE_SOURCE_DIR}/tools/levels)
target_link_libraries(tr_app INTERFACE tr_levels)

add_executable(twinroll-levels ${CMAKE_SOURCE_DIR}/tools/levels/main.cpp)
target_link_libraries(twinroll-levels PRIVATE tr_app)

# Every assets/replays/LevelN.json is a test levelN_replay that plays level N from its start
# to the completed level (tests/levels/replay.sh), from a saved record with CurrentLevel N, so
# a new level needs a replay file and no edit here.
if(TWINROLL_TESTS)
  file(GLOB _level_replays CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/replays/Level*.json)
  set(_level_replay_tests)
  foreach(replay ${_level_replays})
    get_filename_component(_name ${replay} NAME_WE)
    if(NOT _name MATCHES "^Level([1-9][0-9]*)$")
      message(FATAL_ERROR "${replay}: a level replay is named LevelN.json")
    endif()
    set(_test level${CMAKE_MATCH_1}_replay)
    add_test(NAME ${_test} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/levels/replay.sh $<TARGET_FILE:twinroll-sim> ${replay})
    list(APPEND _level_replay_tests ${_test})
  endforeach()
  if(_level_replay_tests)
    set_tests_properties(${_level_replay_tests} PROPERTIES ENVIRONMENT "TWINROLL_LOG=off" TIMEOUT 900)
  endif()
  # The puzzle levels of the first chapter (6-14) and every level of the second (16-29: each
  # hazard must be learnt, then the lasers, the mirror and the hazards joined with mechanisms)
  # ask for more than rolling right: a script that only rolls right, jumps and swaps the balls
  # completes none of them (tests/levels/naive.sh). In 6-14, 17, 19, 20, 22, 23 and 26-29 the door stands
  # against the end wall, so such a script does stop in the doorway; what stops it there is the
  # puzzle or the hazard.
  set(_puzzle_levels)
  foreach(replay ${_level_replays})
    get_filename_component(_name ${replay} NAME_WE)
    string(REGEX REPLACE "^Level" "" _n ${_name})
    if((_n GREATER_EQUAL 6 AND _n LESS_EQUAL 14) OR (_n GREATER_EQUAL 16 AND _n LESS_EQUAL 29))
      list(APPEND _puzzle_levels ${_n})
    endif()
  endforeach()
  if(_puzzle_levels)
    list(SORT _puzzle_levels COMPARE NATURAL)
    add_test(NAME levels_naive_script_fails
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/levels/naive.sh $<TARGET_FILE:twinroll-sim>
                     ${CMAKE_SOURCE_DIR}/tests/levels/naive.json ${_puzzle_levels})
    set_tests_properties(levels_naive_script_fails PROPERTIES ENVIRONMENT "TWINROLL_LOG=off" TIMEOUT 900)
  endif()
  # Every map converts and loads; the committed Tiled project matches the game's components.
  file(GLOB _level_maps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/levels/*.tmj)
  if(_level_maps)
    add_test(NAME level_maps_check COMMAND twinroll-levels --check ${_level_maps})
  endif()
  add_test(NAME tiled_project_current
           COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/levels/make_tiled_project.py $<TARGET_FILE:twinroll-sim> --check)
  set_tests_properties(tiled_project_current PROPERTIES ENVIRONMENT "TWINROLL_LOG=off")
  # The simulator's --save flag, which the replays start from.
  add_test(NAME sim_save_flag COMMAND bash ${CMAKE_SOURCE_DIR}/tests/levels/save_flag.sh $<TARGET_FILE:twinroll-sim>)
  set_tests_properties(sim_save_flag PROPERTIES ENVIRONMENT "TWINROLL_LOG=off")
endif()
