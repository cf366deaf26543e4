# GoogleTest for the test programs. Natively the installed package
# (Debian's libgtest-dev); an installed one is built for the host, so cross
# builds build their own from GoogleTest's sources with their own compiler
# (Debian's googletest package puts them in /usr/src/googletest).
include_guard(GLOBAL)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest CONFIG GLOBAL)
endif()
if(NOT GTest_FOUND)
  set(TESVAROV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
      "GoogleTest's sources, built when no installed GoogleTest serves this compiler")
  if(NOT EXISTS ${TESVAROV_GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest for this compiler: install libgtest-dev, or set "
                        "TESVAROV_GTEST_SOURCE_DIR to GoogleTest's sources")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${TESVAROV_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                   SYSTEM)
endif()
include(GoogleTest)
