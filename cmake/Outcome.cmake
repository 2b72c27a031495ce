# Scenarios of the whole game loop played in the simulator (tests/scenarios/run.sh).
if(TWINROLL_TESTS)
  file(GLOB _scenarios CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scenarios/*.json)
  foreach(s ${_scenarios})
    get_filename_component(_n ${s} NAME_WE)
    add_test(NAME scenario_${_n} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scenarios/run.sh $<TARGET_FILE:twinroll-sim> ${s})
    set_tests_properties(scenario_${_n} PROPERTIES TIMEOUT 600)
  endforeach()
endif()
