# The creation path on the real program: type both paths, click 作成開始, answer the
# message, compare the file; closing the main window ends the process.
add_e2e_test(e2e_creation SOURCES ${CMAKE_CURRENT_LIST_DIR}/CreationE2eTest.cpp
  LIBS rgn::e2e rgn::test_support PROGRAMS rgnform)
