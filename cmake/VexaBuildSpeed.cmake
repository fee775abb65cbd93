# Build speed: the mold linker when installed and the amount of debug
# information. (Precompiled headers were measured and left out: with GCC 12 a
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
