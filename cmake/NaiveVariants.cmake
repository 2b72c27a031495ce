# Levels whose hazard stops every variant of the naive run, not only the one in naive.json:
# tests/levels/naive_variants.py plays 24 of them (the schedule shifted by 0-2.2 s; jumps every
# 0.9, 1.3 or 2.0 s, or none) on each level and fails if one completes it. About a second a level.
if(TARGET twinroll-sim)
  add_test(NAME levels_naive_variants_fail
           COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/levels/naive_variants.py $<TARGET_FILE:twinroll-sim> 17 19 20 22 23 --jobs 6)
  set_tests_properties(levels_naive_variants_fail PROPERTIES TIMEOUT 300)
endif()
