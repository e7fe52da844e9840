# The browse buttons on the real program with the real Qt file dialog: a name typed in
# the dialog lands in the field (seen through the file a creation then writes there), a
# cancel leaves the field as it was.
add_e2e_test(e2e_browse SOURCES ${CMAKE_CURRENT_LIST_DIR}/BrowseE2eTest.cpp
  LIBS rgn::e2e rgn::test_support PROGRAMS rgnform)
