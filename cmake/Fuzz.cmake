# libFuzzer targets for every file parser (tools/fuzz/fuzz_<name>.cpp, seed corpora in
# tests/fuzz/<name>/). Clang only, in a build of their own (scripts/fuzz configures
# build-fuzz/ with CC=clang CXX=clang++ -DTWINROLL_FUZZ=ON): every library is then built
# with fuzzing coverage, AddressSanitizer and UndefinedBehaviorSanitizer.
option(TWINROLL_FUZZ "Build the libFuzzer targets (clang)" OFF)
if(TWINROLL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TWINROLL_FUZZ needs clang (configure with CC=clang CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)

  # What each target links; the rest of its code is the file itself.
  set(TR_FUZZ_LINK_scene tr_app)
  set(TR_FUZZ_LINK_prefab tr_app)
  set(TR_FUZZ_LINK_save tr_foundation)
  set(TR_FUZZ_LINK_level_list tr_foundation)
  set(TR_FUZZ_LINK_kvstore tr_data)
  set(TR_FUZZ_LINK_build_list tr_data)
  set(TR_FUZZ_LINK_skeleton tr_anim)
  set(TR_FUZZ_LINK_recipe tr_audio)
  set(TR_FUZZ_LINK_script tr_input)
  set(TR_FUZZ_SOURCES_script ${CMAKE_SOURCE_DIR}/tools/sim/Script.cpp)

  # The targets are declared once every library exists (end of the top-level CMakeLists).
  function(twinroll_fuzz_targets)
    file(GLOB fuzz_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/fuzz/fuzz_*.cpp)
    add_custom_target(twinroll_fuzz)
    foreach(src ${fuzz_srcs})
      get_filename_component(exe ${src} NAME_WE)
      string(REGEX REPLACE "^fuzz_" "" name ${exe})
      if(NOT DEFINED TR_FUZZ_LINK_${name})
        message(FATAL_ERROR "cmake/Fuzz.cmake: say what ${exe} links (TR_FUZZ_LINK_${name})")
      endif()
      add_executable(${exe} ${src} ${TR_FUZZ_SOURCES_${name}})
      target_link_libraries(${exe} PRIVATE ${TR_FUZZ_LINK_${name}})
      target_link_options(${exe} PRIVATE -fsanitize=fuzzer)
      add_dependencies(twinroll_fuzz ${exe})
    endforeach()
  endfunction()
  cmake_language(DEFER CALL twinroll_fuzz_targets)
endif()
