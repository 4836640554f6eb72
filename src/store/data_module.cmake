# The data module, the branches and the sample dealership, on top of the table engine.
target_sources(karvista_store PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/branch_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/demo_site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/site_data_module.cpp)
