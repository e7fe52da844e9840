# The desktop matrix: the test display on each desktop of scripts/desktops, every one
# started in its own namespaces by scripts/desktops/run, so they run side by side.
# Label "desktop"; desktop-probe is what the scripts ask whether a server is up yet.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WaylandClient REQUIRED IMPORTED_TARGET wayland-client)
add_executable(desktop-probe ${CMAKE_CURRENT_LIST_DIR}/DesktopProbe.cpp)
target_link_libraries(desktop-probe PRIVATE X11::X11 PkgConfig::WaylandClient)

add_executable(e2e_desktop ${CMAKE_CURRENT_LIST_DIR}/DesktopE2eTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Desktop.cpp ${CMAKE_CURRENT_LIST_DIR}/MatrixBitmaps.cpp ${CMAKE_CURRENT_LIST_DIR}/ScreenShape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Witness.cpp)
target_link_libraries(e2e_desktop PRIVATE rgn::e2e rgn::test_support GTest::gtest GTest::gtest_main)
if(TARGET rgnform)
  add_dependencies(e2e_desktop rgnform desktop-probe)
endif()

set(rgn_desktops xvfb xvfb-2x xvfb-1.5x openbox openbox-2x openbox-picom sway weston-xwayland)
foreach(desktop ${rgn_desktops})
  add_test(NAME desktop_${desktop}
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/desktops/run ${desktop} $<TARGET_FILE:e2e_desktop>)
  set_tests_properties(desktop_${desktop} PROPERTIES LABELS desktop TIMEOUT 300
    ENVIRONMENT "RGN_BIN_DIR=${PROJECT_BINARY_DIR};RGN_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;RGN_DESKTOP_PROBE=$<TARGET_FILE:desktop-probe>;RGN_DESKTOP_LOG=${CMAKE_CURRENT_BINARY_DIR}/desktop-${desktop}.log;RGN_DESKTOP_SHOTS=${CMAKE_CURRENT_BINARY_DIR}")
endforeach()

# The native Wayland desktop: the program is no X client, so the test finds its windows
# on the screen instead of asking the X server.
add_executable(e2e_desktop_wayland ${CMAKE_CURRENT_LIST_DIR}/WaylandE2eTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Desktop.cpp ${CMAKE_CURRENT_LIST_DIR}/MatrixBitmaps.cpp ${CMAKE_CURRENT_LIST_DIR}/ScreenShape.cpp)
target_link_libraries(e2e_desktop_wayland PRIVATE rgn::e2e rgn::test_support GTest::gtest
  GTest::gtest_main)
if(TARGET rgnform)
  add_dependencies(e2e_desktop_wayland rgnform desktop-probe)
endif()
add_test(NAME desktop_weston-wayland COMMAND ${PROJECT_SOURCE_DIR}/scripts/desktops/run
  weston-wayland $<TARGET_FILE:e2e_desktop_wayland>)
set_tests_properties(desktop_weston-wayland PROPERTIES LABELS desktop TIMEOUT 300
  ENVIRONMENT "RGN_BIN_DIR=${PROJECT_BINARY_DIR};RGN_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data;RGN_DESKTOP_PROBE=$<TARGET_FILE:desktop-probe>;RGN_DESKTOP_LOG=${CMAKE_CURRENT_BINARY_DIR}/desktop-weston-wayland.log")
