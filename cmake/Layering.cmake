# The layering check: an engine module that includes a game header fails to build.
# The probe is built on its own (never by "all"); the test passes when the compiler
# reports the game header as not found.
add_library(layering_probe OBJECT EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/cmake/probes/engine_includes_game.cpp)
target_link_libraries(layering_probe PRIVATE tr_core)
if(TWINROLL_TESTS)
  add_test(NAME layering_engine_cannot_include_game
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layering_probe)
  set_tests_properties(layering_engine_cannot_include_game PROPERTIES
    PASS_REGULAR_EXPRESSION "gameplay/level/LevelManager\\.h: No such file|'gameplay/level/LevelManager\\.h' file not found")
endif()
