# Run by cpack once every component is staged, before the packages are made:
# writes into each package its copyright file and its changelog, which names
# the maintainer the packages are made with (Debian wants both of every
# package, in /usr/share/doc/PACKAGE/).
find_program(gzip_program gzip REQUIRED)
file(READ ${CPACK_TESVAROV_DEBIAN_FOLDER}/changelog changelog)
set(MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
string(CONFIGURE "${changelog}" changelog @ONLY)

file(GLOB staging_folders LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
foreach(folder IN LISTS staging_folders)
  get_filename_component(component ${folder} NAME)
  string(TOUPPER ${component} component)
  set(package ${CPACK_DEBIAN_${component}_PACKAGE_NAME})
  if(NOT IS_DIRECTORY ${folder} OR NOT package)
    continue()
  endif()
  set(documents ${folder}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package})
  file(MAKE_DIRECTORY ${documents})
  file(COPY_FILE ${CPACK_TESVAROV_DEBIAN_FOLDER}/copyright ${documents}/copyright)
  file(WRITE ${documents}/changelog "${changelog}")
  execute_process(COMMAND ${gzip_program} -9nf ${documents}/changelog COMMAND_ERROR_IS_FATAL ANY)
endforeach()
