# Windows tried as a dealer uses them: typing, clicking, the keyboard, the mobile preview.
karvista_add_test(NAME gui_dealer_tests GUI
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/number_entry_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keyboard_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vehicle_forms_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/first_branch_hint_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rough_edges_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/map_paste_test.cpp
  LIBS karvista_gui Qt6::Test)
target_include_directories(gui_dealer_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)

karvista_add_test(NAME gui_dealer_preview_tests GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mobile_clickthrough_test.cpp
  LIBS karvista_gui Qt6::Test)
