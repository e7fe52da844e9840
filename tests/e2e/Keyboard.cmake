# The keyboard on the real screen: Tab to a button and Enter presses it, in the main
# window and in the dialog demo.
add_e2e_test(e2e_keyboard SOURCES ${CMAKE_CURRENT_LIST_DIR}/KeyboardE2eTest.cpp
  LIBS rgn::e2e rgn::test_support PROGRAMS rgnform dialogdemo)
