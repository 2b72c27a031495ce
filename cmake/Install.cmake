# Installing Twin Roll like a desktop game, and its Debian package.
#
#   cmake --install build --prefix P     P/bin/twinroll, P/bin/twinroll-sim, P/share/twinroll/
#                                        (the assets), desktop entry, icons, AppStream
#                                        metadata, manual pages
#   cpack --config build/CPackConfig.cmake -G DEB
#
# The installed programs find their data in ../share/twinroll beside themselves
# (src/platform/core/AssetRoot.h), so any prefix works without setting TWINROLL_ASSETS.
include(GNUInstallDirs)

set(TWINROLL_APP_ID io.github.twinroll.TwinRoll)
set(TWINROLL_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)
set(TWINROLL_DATA_DEST ${CMAKE_INSTALL_DATADIR}/twinroll)
set(TWINROLL_DOC_DEST ${CMAKE_INSTALL_DATADIR}/doc/twinroll)

# --version prints the project version (which must match the one the settings pop-up shows)
# and the libraries', libcurl's among them.
target_compile_definitions(tr_app_lib PRIVATE TWINROLL_VERSION="${PROJECT_VERSION}")
target_link_libraries(tr_app_lib PUBLIC CURL::libcurl)

# ---- files made at build time: PNG icons from our SVG, compressed manual pages and changelog
set(_generated)
find_program(RSVG_CONVERT rsvg-convert)
set(TWINROLL_ICON_SIZES 48 64 128 256)
if(RSVG_CONVERT)
  foreach(size ${TWINROLL_ICON_SIZES})
    set(_png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${TWINROLL_APP_ID}.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${TWINROLL_PACKAGING}/icons/${TWINROLL_APP_ID}.svg
      DEPENDS ${TWINROLL_PACKAGING}/icons/${TWINROLL_APP_ID}.svg
      COMMENT "Rasterising the ${size}px icon" VERBATIM)
    list(APPEND _generated ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): the PNG icons are not built or installed")
endif()

find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(f twinroll.6 twinroll-sim.6 changelog)
  set(_gz ${CMAKE_BINARY_DIR}/packaging/${f}.gz)
  # -n: no name or time stamp inside, so the file is the same on every build.
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "${GZIP_PROGRAM} -9nc '${TWINROLL_PACKAGING}/${f}' > '${_gz}'"
    DEPENDS ${TWINROLL_PACKAGING}/${f} VERBATIM)
  list(APPEND _generated ${_gz})
endforeach()
add_custom_target(twinroll-packaging-files ALL DEPENDS ${_generated})

# ---- what is installed
install(TARGETS twinroll twinroll-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data, without the authoring scripts and notes and without the replays (test input).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${TWINROLL_DATA_DEST}
        PATTERN "*.py" EXCLUDE
        PATTERN "*.md" EXCLUDE
        PATTERN "replays" EXCLUDE)
install(FILES ${TWINROLL_PACKAGING}/${TWINROLL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TWINROLL_PACKAGING}/${TWINROLL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TWINROLL_PACKAGING}/icons/${TWINROLL_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/packaging/twinroll.6.gz ${CMAKE_BINARY_DIR}/packaging/twinroll-sim.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${TWINROLL_PACKAGING}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${TWINROLL_DOC_DEST})

# ---- the Debian package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME twinroll)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Twin Roll developers")
set(CPACK_PACKAGE_CONTACT "The Twin Roll developers <twinroll@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics platformer with two rolling balls")
# CPack puts the summary first and indents these lines; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Red and Blue, a ball of fire and a ball of water, roll through hand-built
levels. One is under control at a time; the swap button hands control to
the other, and both must reach the exit door together.

Keyboard, mouse, touch screen and gamepad are supported. Every picture and
sound is drawn or synthesised by the game itself.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/twinroll/twinroll")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Libraries the programs link come from dpkg-shlibdeps; these two are used at run time only
# (the DejaVu fonts are opened by path, xdg-open opens web pages).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# Debian keeps games in /usr/games: the package moves the programs there (../share/twinroll
# beside them is still /usr/share/twinroll), while cmake --install keeps the usual bin/.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/deb-games-dir.cmake)
include(CPack)

# ---- checks: the installed game runs from its prefix, the package is well formed
if(TWINROLL_TESTS)
  add_test(NAME install_prefix COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/install_prefix.sh
           ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${TWINROLL_APP_ID})
  add_test(NAME package_deb COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/package_deb.sh
           ${CMAKE_BINARY_DIR} ${TWINROLL_APP_ID})
  set_tests_properties(install_prefix PROPERTIES ENVIRONMENT "TWINROLL_LOG=off" TIMEOUT 600)
  set_tests_properties(package_deb PROPERTIES TIMEOUT 600)
endif()
