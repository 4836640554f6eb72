karvista_add_test(NAME datamodule_tests
  SOURCES data_module_test.cpp branch_test.cpp branch_cli_test.cpp sample_content_test.cpp
  LIBS karvista_store karvista_clilib SQLite::SQLite3)

# The branch windows, driven under Qt's offscreen platform.
karvista_add_test(NAME datamodule_gui_tests GUI
  SOURCES branch_windows_test.cpp
  LIBS karvista_gui Qt6::Test)
