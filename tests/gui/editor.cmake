# The editor's windows: data-aware controls, record grids, the tabs and their dialogs.
karvista_add_test(NAME gui_editor_tests GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/data_aware_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_editor_test.cpp
  LIBS karvista_gui Qt6::Test)

# Not a test: shows the editor on the sample dealership for screenshots under Xvfb.
add_executable(editor_screens ${CMAKE_CURRENT_LIST_DIR}/editor_screens.cpp)
target_link_libraries(editor_screens PRIVATE karvista_gui)

# What is typed into the editor's tabs reaches the generated pages.
karvista_add_test(NAME gui_round_trip_tests GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/editor_round_trip_test.cpp
  LIBS karvista_gui Qt6::Test)
