# The colour dialog of the dialog demo on the real screen: a click picks a colour, a
# click on OK confirms it, and the demo shows the colour the object took back.
add_e2e_test(e2e_colordialog SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColorDialogE2eTest.cpp
  LIBS rgn::e2e PROGRAMS dialogdemo)
