# The connection window and the internet settings, and "Senden" / "Datensicherung empfangen"
# from the editor against a real FTP server on loopback.
karvista_add_test(NAME gui_connection_tests GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/connection_windows_test.cpp
  LIBS karvista_gui Qt6::Test)
karvista_add_test(NAME gui_send_tests GUI
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/send_test.cpp
    ${PROJECT_SOURCE_DIR}/tests/e2e/publish/test_servers.cpp
    ${PROJECT_SOURCE_DIR}/tests/generator/site_builders.cpp
  LIBS karvista_gui Qt6::Test)
target_compile_definitions(gui_send_tests PRIVATE
  KARVISTA_ACCOUNT_SERVICE="$<TARGET_FILE:karvista-account-service>")
target_compile_options(gui_send_tests PRIVATE -Wno-missing-field-initializers)
