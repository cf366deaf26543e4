# High warning levels for the project's own targets.
add_library(tesvarov_warnings INTERFACE)
target_compile_options(tesvarov_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)

# The engine and the platform layer run without exceptions or RTTI.
add_library(tesvarov_no_exceptions INTERFACE)
target_compile_options(tesvarov_no_exceptions INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)

# tools/test turns this on, so that a warning fails the build there.
option(TESVAROV_WERROR "Treat warnings in the project's own code as errors" OFF)
if(TESVAROV_WERROR)
  target_compile_options(tesvarov_warnings INTERFACE -Werror)
endif()
