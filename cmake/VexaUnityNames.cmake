# File-local names per target. Each target compiles in unity batches
# (VexaBuildSpeed.cmake), so a name that two sources of one target both keep to
# themselves (in an anonymous namespace, static, or a const variable) compiles
# only while the two land in different batches; so does such a name that a
# header another source includes declares too. vexa_write_target_sources()
# writes every target's compiled sources to vexa-target-sources.txt, and the
# test "unity_names" (scripts/check-unity-names) finds such names in seconds,
# without a second build.

include(VexaLayers) # _vexa_targets_in

function(vexa_write_target_sources file)
  _vexa_targets_in(${CMAKE_SOURCE_DIR} targets)
  set(lines "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(src ${sources})
      if(src MATCHES "\\$<" OR NOT src MATCHES "\\.(cpp|cc|cxx|c)$")
        continue()
      endif()
      get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${dir}")
      if(NOT EXISTS "${abs}")
        continue()
      endif()
      get_source_file_property(apart "${abs}" TARGET_DIRECTORY ${t} SKIP_UNITY_BUILD_INCLUSION)
      if(apart)
        continue()
      endif()
      string(APPEND lines "${t}\t${abs}\n")
    endforeach()
  endforeach()
  file(WRITE "${file}.new" "${lines}")
  file(COPY_FILE "${file}.new" "${file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${file}.new")
endfunction()
