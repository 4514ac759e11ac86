# Helpers shared by the folders' CMakeLists.

# ruxa_core_library(<name> SOURCES ... DEPS ...): a core library ruxa_<name>.
function(ruxa_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(ruxa_${name} STATIC ${ARG_SOURCES})
  target_include_directories(ruxa_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(ruxa_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# ruxa_test(<name> SOURCES ... DEPS ... [PROPERTIES <name> <value> ...] [SERVER_TESTS <filter>]):
# one GoogleTest executable, discovered by CTest; PROPERTIES are set on each of its tests. The tests
# that the GoogleTest filter SERVER_TESTS names need the PostgreSQL server of the tests
# (tests/import): they get the label "pg", the server's fixture and RUXA_PG_BASE; the others run
# without them, with RUXA_PG_UNLABELLED, on which the SQL tests' fixture fails a test that asks for
# the server.
function(ruxa_test name)
  cmake_parse_arguments(ARG "" "SERVER_TESTS" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest)
  ruxa_test_main(${name})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # The source tree, for tests that read committed fixture files.
  target_compile_definitions(${name} PRIVATE RUXA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(NOT DEFINED ARG_SERVER_TESTS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen ${ARG_PROPERTIES})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_SERVER_TESTS}"
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen ENVIRONMENT_MODIFICATION RUXA_PG_UNLABELLED=set:1
    ${ARG_PROPERTIES})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_SERVER_TESTS}"
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS pg FIXTURES_REQUIRED ruxa_pg
    ENVIRONMENT_MODIFICATION RUXA_PG_BASE=set:${RUXA_PG_BASE} ${ARG_PROPERTIES})
endfunction()

# ruxa_test_main(<name>): the test program gets the tests' one main (tests/support), and, once its
# folder's CMakeLists has given it all its libraries, the resets of the shared state of each layer
# it links.
function(ruxa_test_main name)
  target_link_libraries(${name} PRIVATE ruxa_test_main)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL ruxa_link_state_resets [[${name}]])")
endfunction()

function(ruxa_link_state_resets name)
  # Every library the program links, directly or through others (a static library's private
  # libraries stand in its interface as $<LINK_ONLY:...>).
  set(linked "")
  set(queue ${name})
  while(queue)
    list(POP_FRONT queue t)
    foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${property})
      if(NOT libs)
        continue()
      endif()
      foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        if(NOT lib IN_LIST linked)
          list(APPEND linked ${lib})
          if(TARGET ${lib})
            list(APPEND queue ${lib})
          endif()
        endif()
      endforeach()
    endforeach()
  endwhile()
  foreach(layer IN ITEMS platform model sources state compute views_forms import app)
    if(ruxa_${layer} IN_LIST linked AND TARGET ruxa_test_state_${layer})
      target_link_libraries(${name} PRIVATE ruxa_test_state_${layer})
    endif()
  endforeach()
  list(FILTER linked INCLUDE REGEX "^Qt6::")
  if(linked AND TARGET ruxa_test_state_qt)
    target_link_libraries(${name} PRIVATE ruxa_test_state_qt)
  endif()
endfunction()
