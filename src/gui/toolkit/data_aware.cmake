# Data-aware controls, record grids and the quick list of the editor.
target_sources(karvista_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/data_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_picture_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_rich_edit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edit_context_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_list_model.cpp)
