# The picture commands of the editor, the "+Bilder" window and the PDF page selector.
karvista_add_test(NAME gui_picture_tests GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_windows_test.cpp
  LIBS karvista_gui Qt6::Test)
