# bench_levels plays a level's replay with the simulator's script reader.
if(TARGET bench_levels)
  target_sources(bench_levels PRIVATE ${CMAKE_SOURCE_DIR}/tools/sim/Script.cpp)
endif()
