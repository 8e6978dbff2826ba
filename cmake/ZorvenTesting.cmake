# Test helpers: every test links only the libraries it exercises.
if(ZORVEN_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# zorven_add_gtest(NAME SOURCES a.cpp b.cpp DEPENDS lib1 lib2 [WINE])
# WINE: the cases boot Wine prefixes; they take the "wine" label and never
# run at the same time as another Wine test, which on a small machine would
# make each of them crawl.
function(zorven_add_gtest name)
  if(NOT ZORVEN_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "WINE" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  # A list value cannot go through gtest_discover_tests' PROPERTIES (it is
  # flattened on the way, and "wine" and the lock land on no test), so the
  # Wine cases get theirs from a script that ctest runs after it has read the
  # discovered tests.
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                       PROPERTIES LABELS unit DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_PRUEBAS)
  if(ARG_WINE)
    set(guion ${CMAKE_CURRENT_BINARY_DIR}/${name}_wine.cmake)
    file(WRITE ${guion}
         "if(${name}_PRUEBAS)\n"
         "  set_tests_properties(\${${name}_PRUEBAS} PROPERTIES LABELS \"unit;wine\" RESOURCE_LOCK wine)\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${guion})
  endif()
endfunction()

# zorven_add_qttest(NAME SOURCES a.cpp DEPENDS lib1 lib2): a Qt Test program
# run on the offscreen platform, so it needs no display.
function(zorven_add_qttest name)
  if(NOT ZORVEN_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} Qt6::Test)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  add_test(NAME ${name} COMMAND ${name} -platform offscreen)
  set_tests_properties(${name} PROPERTIES LABELS gui ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zorven_add_qttest_xcb(NAME TARGET): runs an existing Qt Test program again on
# the X11 platform, on a private Xvfb display (no window manager), where key
# bindings and focus differ from the offscreen platform. Skipped where Xvfb is
# not installed.
function(zorven_add_qttest_xcb name target)
  if(NOT ZORVEN_TESTS)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/cmake/con-xvfb.sh $<TARGET_FILE:${target}> -platform xcb)
  set_tests_properties(${name} PROPERTIES LABELS gui SKIP_RETURN_CODE 77 ENVIRONMENT "QT_QPA_PLATFORM=xcb")
endfunction()

if(ZORVEN_TESTS)
  # The Xvfb wrapper itself, with stand-ins for Xvfb.
  add_test(NAME con_xvfb COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/tests/prueba_con_xvfb.sh
                                 ${CMAKE_CURRENT_LIST_DIR}/con-xvfb.sh)
  set_tests_properties(con_xvfb PROPERTIES LABELS unit)
endif()
