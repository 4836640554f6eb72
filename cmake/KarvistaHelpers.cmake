# Small helpers so that every library and test of the tree is declared the same way.
# They stop on arguments they do not know, so that a typo never silently drops a file.

function(_karvista_no_unparsed fn)
  if(ARGN)
    message(FATAL_ERROR "${fn}: unknown arguments: ${ARGN}")
  endif()
endfunction()

# karvista_add_library(NAME <layer> SOURCES ... [DEPS ...])
# Builds the static library karvista_<layer>. DEPS are linked PUBLIC, so a layer sees
# exactly the layers it names and the ones below them.
function(karvista_add_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  _karvista_no_unparsed(karvista_add_library ${ARG_UNPARSED_ARGUMENTS})
  if(NOT ARG_NAME OR NOT ARG_SOURCES)
    message(FATAL_ERROR "karvista_add_library: NAME and SOURCES are required")
  endif()
  set(target karvista_${ARG_NAME})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${target} PRIVATE KARVISTA_SHARE_DIR="${KARVISTA_SHARE_DIR}")
endfunction()

# karvista_add_test(NAME <name> SOURCES ... [LIBS ...] [GUI])
# One GoogleTest executable, discovered by CTest. GUI tests run on Qt's offscreen platform.
function(karvista_add_test)
  cmake_parse_arguments(ARG "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  _karvista_no_unparsed(karvista_add_test ${ARG_UNPARSED_ARGUMENTS})
  if(NOT ARG_NAME OR NOT ARG_SOURCES)
    message(FATAL_ERROR "karvista_add_test: NAME and SOURCES are required")
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  if(ARG_GUI)
    set(test_main karvista_testmain_gui)
  else()
    set(test_main karvista_testmain)
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} ${test_main} karvista_testsupport
    GTest::gtest GTest::gmock)
  target_compile_definitions(${ARG_NAME} PRIVATE
    TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    KARVISTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KARVISTA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(env "KARVISTA_HOME=")
  if(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}"
    DISCOVERY_MODE PRE_TEST)
endfunction()

# karvista_add_benchmark(NAME <name> SOURCES ... [LIBS ...])
function(karvista_add_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  _karvista_no_unparsed(karvista_add_benchmark ${ARG_UNPARSED_ARGUMENTS})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${ARG_NAME} PRIVATE KARVISTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
