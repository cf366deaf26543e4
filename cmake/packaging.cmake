# The Debian package (cpack -G DEB): both commands, the thumbnailer entry, the
# man pages and the bash completion, as installed by `cmake --install`. Its
# dependencies come from the libraries the binaries link (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME tesvarov)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(CPACK_PACKAGE_CONTACT "Tesvarov developers <tesvarov@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "icons of Windows programs: extraction and thumbnails")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Tesvarov reads the icon groups of Windows modules (PE and 16-bit NE\n"
    "programs and libraries, .mun resource files) and icon files, as data,\n"
    "never running them. tesvarov-extract writes them as .ico, BMP or PNG\n"
    "files, lists them (also as JSON) and extracts whole folders at once.\n"
    "tesvarov-thumbnailer lets file managers show Windows programs with their\n"
    "own icons.")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The clipboard loads libX11 when it is first used, which dpkg-shlibdeps
# cannot see; without it only --clipboard fails.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libx11-6)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Debian's man-db and bash-completion pick up what is installed under /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
