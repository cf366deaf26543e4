# Builds TARGET in the build tree BUILD_DIR. Without MISSING the build must
# succeed. With MISSING (a header of the source tree SOURCE_DIR, named as
# sources include it) the build must fail, and because of that header: the
# compiler's output must name it as not found.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DTARGET=... [-DMISSING=...] -P build_as_layer.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")

if(NOT DEFINED MISSING)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TARGET} did not build: ${result}")
  endif()
  return()
endif()

if(NOT EXISTS ${SOURCE_DIR}/${MISSING})
  message(FATAL_ERROR "${MISSING} is not in the source tree, so its absence proves nothing")
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} built, though it includes ${MISSING}")
endif()
# gcc: "fatal error: imaging/rgba_image.h: No such file or directory";
# clang: "fatal error: 'imaging/rgba_image.h' file not found".
string(REPLACE "." "\\." missingPattern "${MISSING}")
if(NOT output MATCHES "${missingPattern}'?:? (No such file or directory|file not found)")
  message(FATAL_ERROR "${TARGET} failed, but not for want of ${MISSING}")
endif()
message("${TARGET} failed as it must: ${MISSING} is out of its layer's sight")
