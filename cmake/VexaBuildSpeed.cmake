# Build speed: unity batches, the mold linker when installed and the amount of
# debug information. (Precompiled headers were measured and left out: with GCC 12 a
# precompiled Qt header is 135-220 MB, and loading it costs a small source as
# much as parsing the headers did.)

# Linking the many test executables against the same heavy libraries costs
# most with the default linker; mold links them in a fraction of the time.
option(VEXA_MOLD "Link with mold when it is installed" ON)
find_program(VEXA_MOLD_PROGRAM mold)
if(VEXA_MOLD AND VEXA_MOLD_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12.1)
  add_link_options(-fuse-ld=mold)
endif()

# "full" keeps complete debug information; "lines" keeps line tables only
# (back traces still name files and lines), which compiles and links faster;
# scripts/build picks "lines" when it runs under CI.
set(VEXA_DEBUG_INFO "full" CACHE STRING "Debug information: full or lines")
set_property(CACHE VEXA_DEBUG_INFO PROPERTY STRINGS full lines)
if(VEXA_DEBUG_INFO STREQUAL "lines")
  foreach(var CMAKE_C_FLAGS_RELWITHDEBINFO CMAKE_CXX_FLAGS_RELWITHDEBINFO CMAKE_C_FLAGS_DEBUG CMAKE_CXX_FLAGS_DEBUG)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" ${var} "${${var}}")
  endforeach()
endif()

# Unity builds: each target's sources are compiled in batches of eight, so the
# Qt, standard and test headers that every source includes are parsed once
# per batch instead of once per file (parsing them is most of a file's compile
# time). -DVEXA_UNITY=OFF compiles file by file, which rebuilds less after a
# one-file change; -DVEXA_UNITY_BATCH=0 puts all of a target's sources in one
# batch.
#
# The rule that follows: a name a source keeps to itself (in an anonymous
# namespace, static, or a const variable at namespace scope) must be unique
# among all the sources of its target, not only of its batch, since the
# batches change whenever a source is added or moved. Give such a helper a
# name of its own, or give a helper several sources need one home in a header
# and source of the target. The test "unity_names" (scripts/check-unity-names,
# cmake/VexaUnityNames.cmake) checks the rule over every target's sources in
# seconds, without a second build.
option(VEXA_UNITY "Compile each target's sources in batches (unity build)" ON)
set(VEXA_UNITY_BATCH 8 CACHE STRING "Sources per unity batch (0: all of a target's sources in one)")
if(VEXA_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${VEXA_UNITY_BATCH})
endif()
