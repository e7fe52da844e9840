# Install rules and the Debian package (CPack): the program, its menu entry, icons,
# AppStream metainfo, man page and docs, all under the version of project(VERSION).
#   cmake --build build --target package      -> build/rgnform_<version>_<arch>.deb
# scripts/package.sh builds a release package and checks it (lintian, validators, a start
# from the menu entry's command in a scratch root).
include(GNUInstallDirs)

set(RGN_APP_ID org.rgnform.RgnForm)
set(pkg ${PROJECT_SOURCE_DIR}/packaging)
set(gen ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS rgnform RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${pkg}/${RGN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${pkg}/${RGN_APP_ID}.metainfo.xml ${gen}/${RGN_APP_ID}.metainfo.xml @ONLY)
install(FILES ${gen}/${RGN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${pkg}/icons/rgnform.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${pkg}/icons/rgnform-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME rgnform.png)
endforeach()

# Man page and changelog compressed as Debian wants them (-n: no time stamp, reproducible).
find_program(GZIP_EXECUTABLE gzip REQUIRED)
configure_file(${pkg}/rgnform.1.in ${gen}/rgnform.1 @ONLY)
add_custom_command(OUTPUT ${gen}/rgnform.1.gz
  COMMAND ${GZIP_EXECUTABLE} -9nc ${gen}/rgnform.1 > ${gen}/rgnform.1.gz
  DEPENDS ${gen}/rgnform.1 VERBATIM)
# A native package's changelog is the Debian one (the user-facing one is CHANGELOG.md).
configure_file(${pkg}/changelog.Debian.in ${gen}/changelog @ONLY)
add_custom_command(OUTPUT ${gen}/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9nc ${gen}/changelog > ${gen}/changelog.gz
  DEPENDS ${gen}/changelog VERBATIM)
add_custom_target(rgn_package_docs ALL DEPENDS ${gen}/rgnform.1.gz ${gen}/changelog.gz)
install(FILES ${gen}/rgnform.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${gen}/changelog.gz ${pkg}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rgnform)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "rgnform developers <rgnform-devel@lists.rgnform.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, qt6-translations-l10n")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn a bitmap into the shape of a window")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
A small utility with a Japanese user interface. It scans a bitmap, keeps
every pixel that is not pure white as the shape, writes the shape as
horizontal runs to a region project file (.rgp) and shows a preview window
cut to exactly that shape.]])
# Directories the package creates get the usual modes (lintian checks them).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
