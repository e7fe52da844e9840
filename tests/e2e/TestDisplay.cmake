# The test display on the real program: the shaped preview on screen, pixel by pixel.
add_e2e_test(e2e_test_display SOURCES ${CMAKE_CURRENT_LIST_DIR}/TestDisplayE2eTest.cpp
  LIBS rgn::e2e rgn::test_support PROGRAMS rgnform)
