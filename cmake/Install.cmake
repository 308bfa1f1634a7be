# The desktop install: `cmake --install` under any prefix (the binary, the assets, the
# launcher entry, the icons, the AppStream metainfo), and a .deb through CPack.
# The installed game finds its assets from its own place (see app/AssetFolder.h).
set(STUNTLINE_ICON_SIZES 16 32 48 64 128 192 256 512)
set(packaging ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS stuntline RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Only the files the game reads: the components' sources (_CustomAssets holds nothing
# else) and the build files stay behind, as in the web build.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Assets/ DESTINATION ${STUNTLINE_ASSET_DIR}
        PATTERN "_CustomAssets" EXCLUDE PATTERN "*.cpp" EXCLUDE PATTERN "*.h" EXCLUDE PATTERN "*.txt" EXCLUDE)
install(FILES ${packaging}/${STUNTLINE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${STUNTLINE_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/icons/stuntline-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${STUNTLINE_APP_ID}.png)
endforeach()
configure_file(${packaging}/${STUNTLINE_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${STUNTLINE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${STUNTLINE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# cpack -G DEB in the build folder: the libraries' packages found by dpkg-shlibdeps; the
# UI's font is read from the system's fonts-dejavu-core, which no library names.
set(CPACK_PACKAGE_NAME stuntline)
set(CPACK_PACKAGE_VENDOR "Stuntline")
set(STUNTLINE_PACKAGE_MAINTAINER "Stuntline developers <maintainers@stuntline.invalid>"
    CACHE STRING "The .deb's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${STUNTLINE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade stunt driving over loops, ramps and jumps")
set(CPACK_PACKAGE_DESCRIPTION
    "Stuntline is a single-player arcade driving game: pick a vehicle in the showroom, pick one of forty stunt courses on the level map, and drive through loops, over ramps and across jumps, collecting coins and checkpoints on the way to the finish. Best times, medals and unlocked vehicles are kept between sessions.")
set(CPACK_PACKAGE_FILE_NAME "stuntline_${PROJECT_VERSION}_${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
