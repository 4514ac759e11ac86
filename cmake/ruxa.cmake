# Helpers shared by the folders' CMakeLists.

# ruxa_core_library(<name> SOURCES ... DEPS ...): a core library ruxa_<name>.
function(ruxa_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(ruxa_${name} STATIC ${ARG_SOURCES})
  target_include_directories(ruxa_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(ruxa_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# ruxa_test(<name> SOURCES ... DEPS ... [PROPERTIES <name> <value> ...]): one GoogleTest
# executable, discovered by CTest; PROPERTIES are set on each of its tests.
function(ruxa_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # The source tree, for tests that read committed fixture files.
  target_compile_definitions(${name} PRIVATE RUXA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen ${ARG_PROPERTIES})
endfunction()
