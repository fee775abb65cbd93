# vexa_add_gtest(<name> SOURCES <files...> LIBS <targets...> [GUI] [BROWSER])
# Builds one GoogleTest executable and registers its tests with CTest.
# GUI tests and those marked BROWSER (they start the program, which runs the
# browser engine) carry the label "browser": the sanitized run treats the
# engine's own faults apart (scripts/test-sanitized).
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
    "VEXA_DRIVES="
    "VEXA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "VEXA_BINARY_DIR=${CMAKE_BINARY_DIR}")

# Build settings every test executable shares: moc runs only where a test
# declares a QObject of its own (most declare none, and each moc step costs a
# process and a compile), and tests that do not need it skip the debug
# information (see VEXA_DEBUG_INFO).
function(vexa_test_build_settings target)
  set(moc OFF)
  foreach(src IN LISTS ARGN)
    get_filename_component(abs "${src}" ABSOLUTE)
    get_filename_component(dir "${abs}" DIRECTORY)
    get_filename_component(base "${abs}" NAME_WE)
    foreach(file "${abs}" "${dir}/${base}.h")
      if(EXISTS "${file}")
        file(STRINGS "${file}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|\\.moc\"")
        if(hits)
          set(moc ON)
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${moc})
  if(NOT VEXA_DEBUG_INFO STREQUAL "full")
    target_compile_options(${target} PRIVATE -g0)
  endif()
endfunction()

function(vexa_add_gtest name)
  cmake_parse_arguments(ARG "GUI;BROWSER" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  vexa_test_build_settings(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE vexa_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE vexa_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # The test main sets up the private home and the offscreen environment
  # itself (gtest_discover_tests cannot carry a list of variables).
  set(labels unit)
  if(ARG_GUI OR ARG_BROWSER)
    set(labels browser)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS ${labels})
endfunction()

# vexa_add_locale_run(<test target>)
# Runs a whole test executable once more with a German C and Qt locale (decimal
# comma), so number texts in files and pages prove independent of the user's
# locale. The locale is compiled into the build tree with localedef, since the
# machine need not have it; without localedef or its sources the run is left out.
find_program(VEXA_LOCALEDEF localedef)
set(VEXA_TEST_LOCALE_DIR "${CMAKE_BINARY_DIR}/testlocale")

function(vexa_add_locale_run target)
  if(NOT VEXA_LOCALEDEF OR NOT EXISTS /usr/share/i18n/locales/de_DE)
    message(STATUS "No localedef or de_DE locale source: ${target} runs under one locale only")
    return()
  endif()
  set(numeric "${VEXA_TEST_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC")
  if(NOT TARGET vexa_test_locale_de)
    # localedef exits with 1 when it only warned; the file decides.
    add_custom_command(OUTPUT "${numeric}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${VEXA_TEST_LOCALE_DIR}"
      COMMAND sh -c "'${VEXA_LOCALEDEF}' -c -i de_DE -f UTF-8 '${VEXA_TEST_LOCALE_DIR}/de_DE.UTF-8' >/dev/null 2>&1; test -f '${numeric}'"
      COMMENT "Compiling the de_DE.UTF-8 locale for the tests"
      VERBATIM)
    add_custom_target(vexa_test_locale_de ALL DEPENDS "${numeric}")
  endif()
  add_dependencies(${target} vexa_test_locale_de)
  add_test(NAME ${target}_de_DE COMMAND ${target})
  set_tests_properties(${target}_de_DE PROPERTIES
    ENVIRONMENT "${VEXA_TEST_ENVIRONMENT};LOCPATH=${VEXA_TEST_LOCALE_DIR};LANG=de_DE.UTF-8;LC_ALL=de_DE.UTF-8;VEXA_TEST_COMMA_LOCALE=1"
    TIMEOUT 120)
endfunction()
