# One helper per kind of test. Each builds one GoogleTest program from the listed sources
# (GoogleTest's main unless the sources bring their own) and registers it with CTest under
# the label of its kind:
#   add_unit_test(name SOURCES a.cpp ... LIBS rgn::x ...)   no display           label unit
#   add_gui_test(name SOURCES ... LIBS ...)     Qt's offscreen platform           label gui
#   add_e2e_test(name SOURCES ... LIBS ... PROGRAMS rgnform ...)
#       drives the built programs on the X server in $DISPLAY (./test starts Xvfb);
#       the PROGRAMS are built first                                label e2e, run serially
#   add_soak_test(name SOURCES ... LIBS ... [PROGRAMS ...] [ARGS ...])
#       a long run of the program on $DISPLAY, sampled for growth    label soak, run serially
# The gui tests get the main() of tests/support/GuiMain.cpp: the toolkit made once for the
# program, and a test that leaves a window on screen fails. OWN_MAIN: the sources bring
# their own main().
# Every test sees RGN_TEST_DATA (tests/data) and RGN_BIN_DIR (the build folder).
find_package(GTest REQUIRED)

function(_rgn_add_test name label)
  cmake_parse_arguments(T "OWN_MAIN" "TIMEOUT" "SOURCES;LIBS;PROGRAMS;ARGS;ENV" ${ARGN})
  if(NOT T_SOURCES)
    message(FATAL_ERROR "test ${name}: no SOURCES listed")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  if(T_OWN_MAIN)
  elseif(label STREQUAL "gui")
    # tests/support/GuiMain.cpp: the toolkit for the tests, a check for windows left open.
    target_link_libraries(${name} PRIVATE rgn_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  foreach(program IN LISTS T_PROGRAMS)
    add_dependencies(${name} ${program})
  endforeach()
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  set(env "RGN_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data" "RGN_BIN_DIR=${PROJECT_BINARY_DIR}" ${T_ENV})
  if(label STREQUAL "gui")
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${label} ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
  if(label STREQUAL "e2e" OR label STREQUAL "soak")
    set_tests_properties(${name} PROPERTIES RUN_SERIAL ON)
  endif()
endfunction()

function(add_unit_test name)
  _rgn_add_test(${name} unit ${ARGN})
endfunction()

function(add_gui_test name)
  _rgn_add_test(${name} gui ${ARGN})
endfunction()

function(add_e2e_test name)
  _rgn_add_test(${name} e2e ${ARGN})
endfunction()

function(add_soak_test name)
  _rgn_add_test(${name} soak ${ARGN})
endfunction()
