# The release build (the win32 preset, MinSizeRel): the smallest programs
# the code allows, and the same code its tests run. Every function and datum
# goes in a section of its own so that the linker drops what nothing
# reaches; link-time optimisation works across the engine, the facilities
# and the shell; the files carry no symbols or debug information.
add_compile_options($<$<CONFIG:MinSizeRel>:-ffunction-sections> $<$<CONFIG:MinSizeRel>:-fdata-sections>)
add_link_options($<$<CONFIG:MinSizeRel>:-Wl,--gc-sections> $<$<CONFIG:MinSizeRel>:-s>)
if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  include(CheckIPOSupported)
  check_ipo_supported(RESULT ltoSupported OUTPUT ltoOutput LANGUAGES C CXX)
  if(NOT ltoSupported)
    message(FATAL_ERROR "The release build needs link-time optimisation: ${ltoOutput}")
  endif()
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_MINSIZEREL ON)
  # The same for GoogleTest, whose CMake files predate the policy.
  set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)
  # gcc 12 for mingw-w64 fails with an internal error in binds_to_current_def_p
  # when it splits a GoogleTest program into several link-time partitions.
  add_link_options(-flto-partition=one)
endif()
