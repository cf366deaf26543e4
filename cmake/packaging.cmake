# The Debian packages (cpack -G DEB), split as Debian splits a library: one
# package per install component, the commands' two components grouped into one.
#   libtesvarov1      library       the shared library and its SONAME link
#   libtesvarov-dev   development   the header, the libtesvarov.so link, tesvarov.pc
#   python3-tesvarov  python        the Python module
#   tesvarov          cli, thumbnailer (the group "commands"): both commands, the
#                     thumbnailer entry, the man pages and the bash completion
# Only the components this tree installs are packaged. Each package gets its
# copyright file and changelog while it is made (debian_documents.cmake), so
# that the changelog names the maintainer the packages are made with.
include(GNUInstallDirs)

# Whoever publishes the packages names themselves here ("Name <address>"), at
# configure time or with `cpack -D CPACK_DEBIAN_PACKAGE_MAINTAINER=...`.
# lintian accepts no maintainer without a routable address, and the project
# has none of its own to put in it.
set(TESVAROV_MAINTAINER "The Tesvarov developers" CACHE STRING
    "The Debian packages' Maintainer field, \"Name <address>\", set by whoever publishes them")

set(CPACK_PACKAGE_NAME tesvarov)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESVAROV_MAINTAINER}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's man-db, bash-completion, pkg-config and python3 look under /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_documents.cmake)
set(CPACK_TESVAROV_DEBIAN_FOLDER ${PROJECT_SOURCE_DIR}/docs/debian)
# Each package's description begins with its own summary line (CPack puts
# the package-wide summary before every component's description when set).
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
set(tesvarov_about "Tesvarov reads the icon groups of Windows modules (PE and 16-bit NE
programs and libraries, .mun resource files) and icon files, as data,
never running them.")

# libtesvarov1. Its shlibs and symbols files give whatever links it a
# dependency on it; dpkg's ldconfig trigger refreshes the loader's cache.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libtesvarov1)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "icons of Windows files, read in-process: the shared library
${tesvarov_about}

libtesvarov is its C API: sources from paths, descriptors or memory,
their icon groups and images, a group as .ico bytes, an image drawn to
RGBA, and the best image for a size as RGBA or PNG.")
set(tesvarov_library_control ${CMAKE_BINARY_DIR}/debian/libtesvarov1)
file(WRITE ${tesvarov_library_control}/shlibs
     "libtesvarov 1 libtesvarov1 (>= ${CPACK_PACKAGE_VERSION})\n")
configure_file(${CPACK_TESVAROV_DEBIAN_FOLDER}/libtesvarov1.symbols
               ${tesvarov_library_control}/symbols COPYONLY)
file(WRITE ${tesvarov_library_control}/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${tesvarov_library_control}/shlibs
    ${tesvarov_library_control}/symbols ${tesvarov_library_control}/triggers)

# libtesvarov-dev: exactly its own version of the library.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libtesvarov-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libtesvarov1 (= ${CPACK_PACKAGE_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "icons of Windows files, read in-process: the C development files
${tesvarov_about}

This package holds the C header tesvarov/tesvarov.h and what links
against libtesvarov, found through pkg-config (tesvarov.pc).")

# python3-tesvarov: the module is built for one Python (its file name says
# which: .cpython-311-...), so it needs that one. dpkg-shlibdeps finds
# libtesvarov.so.1 in the library's staging folder, which holds no shlibs
# file, so the dependency on libtesvarov1 is named here.
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-tesvarov)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
if(TARGET tesvarov_python)
  get_target_property(tesvarov_python_suffix tesvarov_python SUFFIX)
  if(NOT tesvarov_python_suffix MATCHES "^\\.cpython-([0-9])([0-9]+)-")
    message(FATAL_ERROR "The Python module's suffix ${tesvarov_python_suffix} names no Python")
  endif()
  math(EXPR tesvarov_python_next "${CMAKE_MATCH_2} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "libtesvarov1 (>= ${CPACK_PACKAGE_VERSION}), \
python3 (>= ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}~), python3 (<< ${CMAKE_MATCH_1}.${tesvarov_python_next})")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ../library${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "icons of Windows files, read in-process: the Python 3 module
${tesvarov_about}

The module tesvarov opens paths, file objects and bytes, lists their
icon groups and images, and gives a group's .ico bytes and the best
image for a size as PNG bytes or RGBA pixels. It carries its type stubs.")

# tesvarov: the commands. The clipboard loads libX11 when it is first used,
# which dpkg-shlibdeps cannot see; without it only --clipboard fails.
set(CPACK_COMPONENT_CLI_GROUP commands)
set(CPACK_COMPONENT_THUMBNAILER_GROUP commands)
set(CPACK_DEBIAN_COMMANDS_PACKAGE_NAME tesvarov)
set(CPACK_DEBIAN_COMMANDS_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_COMMANDS_PACKAGE_RECOMMENDS libx11-6)
set(CPACK_DEBIAN_COMMANDS_DESCRIPTION "icons of Windows files: extraction and thumbnails
${tesvarov_about}

tesvarov-extract writes them as .ico, BMP or PNG files, lists them (also
as JSON) and extracts whole folders at once. tesvarov-thumbnailer lets
file managers show Windows programs with their own icons.")

include(CPack)
