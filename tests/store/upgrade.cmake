karvista_add_test(NAME upgrade_tests
  SOURCES schema_upgrade_test.cpp upgrade_workspace_test.cpp upgrade_cli_test.cpp
    upgrade_fixture.cpp schema_signature.cpp schema_fixture_test.cpp
  LIBS karvista_store karvista_richtext)
add_dependencies(upgrade_tests karvista-cli)
