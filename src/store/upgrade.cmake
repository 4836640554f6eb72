# The schema upgrade chain: raises older table sets to the current schema on copies.
target_sources(karvista_store PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/schema_upgrade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgrade_operations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgrade_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/upgrade_workspace.cpp)
# The journaled exchange of table files that the upgrade and the restore of a backup share.
target_sources(karvista_store PRIVATE ${CMAKE_CURRENT_LIST_DIR}/table_swap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/start_recovery.cpp)
