# vexa_add_gtest(<name> SOURCES <files...> LIBS <targets...> [GUI] [ENGINE] [BROWSER]
#                [TIMEOUT <s>] [DEFINES <d...>] [INCLUDES <dirs...>] [DEPENDS <targets...>]
#                [LOCALE] [ALONE])
# Registers the GoogleTest sources of one area with CTest. Each test still runs
# in a process of its own; the areas of one folder that need the same kind of
# test program are compiled into one executable, so their sources share unity
# batches (parsing the Qt and test headers is most of a test source's compile)
# and one link. A folder's programs are made when the folder's CMakeLists.txt
# has been read: <folder>_unit (a QCoreApplication), <folder>_gui (a
# QApplication), <folder>_engine (the browser engine set up before the
# QApplication, as the program's main does), with the time limit appended
# when it is not the default 120 s (tests/mainwindow: mainwindow_engine_t180;
# a BROWSER area of a plain main adds _browser, a LOCALE one _locale). <name>
# names the area in messages; ALONE keeps the area in an executable of that
# name (for a program that defines its own CreateTestApplication or
# TestApplicationSetup, or one a script runs by name). One test to run by
# hand: build/tests/<folder>/<program> --gtest_filter=Suite.Case.
#   GUI      the test main creates a QApplication (offscreen).
#   ENGINE   GUI, and the browser engine is set up first (tests with pages).
#   BROWSER  the tests start the program, which runs the browser engine.
#   DEFINES, INCLUDES, DEPENDS  compile definitions, include folders and build
#            dependencies of the area; an area's definitions must agree with
#            those of the other areas it shares a program with.
#   LOCALE   the area's tests run once more with a German C and Qt locale
#            (vexa_add_locale_run).
# GUI, ENGINE and BROWSER tests carry the label "browser": the sanitized run
# treats the engine's own faults apart (scripts/test-sanitized).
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

# vexa_absolute_paths(<out> <files...>): the files as absolute paths, relative
# ones taken from the current source folder.
function(vexa_absolute_paths out)
  set(paths "")
  foreach(file IN LISTS ARGN)
    get_filename_component(abs "${file}" ABSOLUTE)
    list(APPEND paths "${abs}")
  endforeach()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()

function(vexa_add_gtest name)
  cmake_parse_arguments(ARG "GUI;ENGINE;BROWSER;LOCALE;ALONE" "TIMEOUT" "SOURCES;LIBS;DEFINES;INCLUDES;DEPENDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vexa_add_gtest(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(main unit)
  if(ARG_ENGINE)
    set(main engine)
  elseif(ARG_GUI)
    set(main gui)
  endif()
  set(label unit)
  if(ARG_GUI OR ARG_ENGINE OR ARG_BROWSER)
    set(label browser)
  endif()
  vexa_absolute_paths(sources ${ARG_SOURCES})

  if(ARG_ALONE)
    set(program ${name})
  else()
    # The program of the folder that takes this kind of area.
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(REPLACE "/" "_" program "${rel}")
    string(APPEND program "_${main}")
    if(ARG_BROWSER AND main STREQUAL "unit")
      string(APPEND program "_browser")
    endif()
    if(ARG_LOCALE)
      string(APPEND program "_locale")
    endif()
    if(NOT ARG_TIMEOUT EQUAL 120)
      string(APPEND program "_t${ARG_TIMEOUT}")
    endif()
  endif()

  get_property(programs DIRECTORY PROPERTY VEXA_TEST_PROGRAMS)
  if(NOT program IN_LIST programs)
    set_property(DIRECTORY APPEND PROPERTY VEXA_TEST_PROGRAMS ${program})
    set_property(DIRECTORY PROPERTY VEXA_TP_${program}_MAIN ${main})
    set_property(DIRECTORY PROPERTY VEXA_TP_${program}_LABEL ${label})
    set_property(DIRECTORY PROPERTY VEXA_TP_${program}_TIMEOUT ${ARG_TIMEOUT})
    set_property(DIRECTORY PROPERTY VEXA_TP_${program}_LOCALE ${ARG_LOCALE})
    if(NOT programs)
      cmake_language(DEFER CALL _vexa_make_test_programs)
    endif()
  endif()
  # One name for one value: an area whose definition differs from another
  # area's in the same program would compile against the wrong one.
  get_property(defines DIRECTORY PROPERTY VEXA_TP_${program}_DEFINES)
  foreach(def IN LISTS ARG_DEFINES)
    string(REGEX REPLACE "=.*" "" key "${def}")
    foreach(have IN LISTS defines)
      string(REGEX REPLACE "=.*" "" have_key "${have}")
      if(have_key STREQUAL key AND NOT have STREQUAL def)
        message(FATAL_ERROR "vexa_add_gtest(${name}): ${key} is defined otherwise in ${program}")
      endif()
    endforeach()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY VEXA_TP_${program}_SOURCES ${sources})
  set_property(DIRECTORY APPEND PROPERTY VEXA_TP_${program}_LIBS ${ARG_LIBS})
  set_property(DIRECTORY APPEND PROPERTY VEXA_TP_${program}_DEFINES ${ARG_DEFINES})
  set_property(DIRECTORY APPEND PROPERTY VEXA_TP_${program}_INCLUDES ${ARG_INCLUDES})
  set_property(DIRECTORY APPEND PROPERTY VEXA_TP_${program}_DEPENDS ${ARG_DEPENDS})
endfunction()

# Makes the test programs the folder's vexa_add_gtest calls named (deferred to
# the end of the folder's CMakeLists.txt).
function(_vexa_make_test_programs)
  get_property(programs DIRECTORY PROPERTY VEXA_TEST_PROGRAMS)
  foreach(program IN LISTS programs)
    foreach(key MAIN LABEL TIMEOUT LOCALE SOURCES LIBS DEFINES INCLUDES DEPENDS)
      get_property(${key} DIRECTORY PROPERTY VEXA_TP_${program}_${key})
    endforeach()
    foreach(list SOURCES LIBS DEFINES INCLUDES DEPENDS)
      if(${list})
        list(REMOVE_DUPLICATES ${list})
      endif()
    endforeach()
    add_executable(${program} ${SOURCES})
    vexa_test_build_settings(${program} ${SOURCES})
    if(MAIN STREQUAL "unit")
      target_link_libraries(${program} PRIVATE vexa_test_main)
    else()
      target_link_libraries(${program} PRIVATE vexa_test_main_gui)
    endif()
    if(MAIN STREQUAL "engine")
      target_link_libraries(${program} PRIVATE vexa_test_engine_setup)
    endif()
    target_link_libraries(${program} PRIVATE ${LIBS} GTest::gtest GTest::gmock)
    if(DEFINES)
      target_compile_definitions(${program} PRIVATE ${DEFINES})
    endif()
    if(INCLUDES)
      target_include_directories(${program} PRIVATE ${INCLUDES})
    endif()
    if(DEPENDS)
      add_dependencies(${program} ${DEPENDS})
    endif()
    # The test main sets up the private home and the offscreen environment
    # itself (gtest_discover_tests cannot carry a list of variables).
    gtest_discover_tests(${program}
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${TIMEOUT} LABELS ${LABEL})
    if(LOCALE)
      vexa_add_locale_run(${program})
    endif()
  endforeach()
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
