# The preview windows ("Mobil-Vorschau") with the real browser engine.
karvista_add_test(NAME gui_preview_tests GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/preview_window_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/generator/site_builders.cpp
  LIBS karvista_gui Qt6::Test)
