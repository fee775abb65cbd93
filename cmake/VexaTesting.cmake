# vexa_add_gtest(<name> SOURCES <files...> LIBS <targets...> [GUI])
# Builds one GoogleTest executable and registers its tests with CTest.
# Every test runs with HOME and the XDG folders inside the build tree, offscreen,
# so no test touches the real user's files or needs a display.
include(GoogleTest)
find_package(GTest REQUIRED)

set(VEXA_TEST_HOME "${CMAKE_BINARY_DIR}/testhome")
set(VEXA_TEST_ENVIRONMENT
    "HOME=${VEXA_TEST_HOME}"
    "XDG_CONFIG_HOME=${VEXA_TEST_HOME}/.config"
    "XDG_DATA_HOME=${VEXA_TEST_HOME}/.local/share"
    "XDG_CACHE_HOME=${VEXA_TEST_HOME}/.cache"
    "XDG_RUNTIME_DIR=${VEXA_TEST_HOME}/runtime"
    "QT_QPA_PLATFORM=offscreen"
    "QTWEBENGINE_DISABLE_SANDBOX=1"
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-background-networking --disable-component-update --disable-gpu --no-first-run --disable-sync"
    "VEXA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "VEXA_BINARY_DIR=${CMAKE_BINARY_DIR}")

function(vexa_add_gtest name)
  cmake_parse_arguments(ARG "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE vexa_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE vexa_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${VEXA_TEST_ENVIRONMENT}" TIMEOUT ${ARG_TIMEOUT})
endfunction()
