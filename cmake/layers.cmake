# Layers the build enforces. A layer's targets do not see the whole source
# tree: their include directory is a folder of the build tree, layers/NAME,
# holding symbolic links to that layer's own folder or files alone, at the
# places they have in the tree. The layers below come in through what a
# target links (PUBLIC), so an include that reaches up or sideways names a
# header its compiler cannot find and the build stops there. Sources name
# headers from the root ("platform/source.h"), which every view keeps.
#
# A quoted include is first looked for beside the including file, which no
# view can hide; as sources name their headers from the root, that finds
# nothing ("iconengine/platform/source.h"). An include written from its own
# folder ("posix/unique_fd.h" in platform/) would slip past the views.
include_guard(GLOBAL)

set(TESVAROV_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# Makes a target of the tree's tests stand in for a layer: it gets the
# layer's include directories, links and compile settings as they are once
# the layers are in place, so that a test can build a source as that layer
# would.
function(tesvarov_layer_stand_in target layer)
  set_property(GLOBAL APPEND PROPERTY TESVAROV_LAYER_STAND_INS "${target}=${layer}")
endfunction()

# The folder of links for a view: each path (a folder or a file of the
# source tree) linked at its own place under layers/VIEW.
function(_tesvarov_make_view view)
  foreach(path ${ARGN})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(FATAL_ERROR "The layer view ${view} names ${path}, which is not in the tree")
    endif()
    get_filename_component(parent ${TESVAROV_LAYERS_DIR}/${view}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${TESVAROV_LAYERS_DIR}/${view}/${path} SYMBOLIC)
  endforeach()
endfunction()

# Puts a view in the place of the source tree among a target's include
# directories: PUBLIC views for itself and what links it, PRIVATE ones for
# itself alone. Other directories (a library's own headers) stay.
function(_tesvarov_see target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  if(NOT TARGET ${target})
    message(FATAL_ERROR "No target ${target} for its layer")
  endif()
  list(TRANSFORM arg_PUBLIC PREPEND ${TESVAROV_LAYERS_DIR}/)
  list(TRANSFORM arg_PRIVATE PREPEND ${TESVAROV_LAYERS_DIR}/)
  get_property(own TARGET ${target} PROPERTY INCLUDE_DIRECTORIES)
  get_property(passed TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES)
  list(REMOVE_ITEM own ${PROJECT_SOURCE_DIR})
  list(REMOVE_ITEM passed ${PROJECT_SOURCE_DIR})
  set_property(TARGET ${target} PROPERTY INCLUDE_DIRECTORIES ${arg_PUBLIC} ${arg_PRIVATE} ${own})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${arg_PUBLIC} ${passed})
  endif()
endfunction()

# One layer: its view made of PATHS, seen by TARGETS (the layer's library
# first); SEES names further views its targets see themselves, PASSES those
# they also pass on to what links them.
function(_tesvarov_layer view)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PATHS;TARGETS;SEES;PASSES")
  _tesvarov_make_view(${view} ${arg_PATHS})
  foreach(target ${arg_TARGETS})
    _tesvarov_see(${target} PUBLIC ${view} ${arg_PASSES} PRIVATE ${arg_SEES})
  endforeach()
endfunction()

set(_tesvarov_compiled_types "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")

# The compiled targets of a folder of the tree and of the folders below it,
# into `out`.
function(_tesvarov_compiled_targets directory out)
  set(found)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${directory}" NORMALIZE inTree)
  if(inTree)  # not GoogleTest's own sources, when built here
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "${_tesvarov_compiled_types}")
        list(APPEND found ${target})
      endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory ${subdirectories})
      _tesvarov_compiled_targets(${subdirectory} below)
      list(APPEND found ${below})
    endforeach()
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Tests, fuzz targets and benchmarks keep the whole tree: they reach into
# every layer and into tests/ itself.
function(_tesvarov_see_whole_tree directory)
  _tesvarov_compiled_targets(${directory} targets)
  foreach(target ${targets})
    get_property(own TARGET ${target} PROPERTY INCLUDE_DIRECTORIES)
    if(NOT PROJECT_SOURCE_DIR IN_LIST own)
      set_property(TARGET ${target} APPEND PROPERTY INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR})
    endif()
  endforeach()
endfunction()

# Every compiled target of the program's own folders must have been given a
# layer: one that still sees the whole tree is named, and configuring stops.
function(_tesvarov_check_every_target_has_a_layer)
  _tesvarov_compiled_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(directory ${target} SOURCE_DIR)
    cmake_path(RELATIVE_PATH directory BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    if(relative MATCHES "^(tests|fuzz|bench)(/|$)")
      continue()
    endif()
    get_property(own TARGET ${target} PROPERTY INCLUDE_DIRECTORIES)
    get_property(passed TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES)
    if(PROJECT_SOURCE_DIR IN_LIST own OR PROJECT_SOURCE_DIR IN_LIST passed)
      message(FATAL_ERROR "${target} (${relative}) sees the whole source tree: "
                          "give it its layer in cmake/layers.cmake")
    endif()
  endforeach()
endfunction()

# Called once every layer's folder has been added.
function(tesvarov_enforce_layers)
  file(REMOVE_RECURSE ${TESVAROV_LAYERS_DIR})
  # The platform's interface is the headers of platform/ itself, not of its
  # subfolders, which are layers of their own.
  file(GLOB platformHeaders RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/platform/*.h)

  _tesvarov_layer(tesvarov_formats PATHS formats TARGETS tesvarov_formats)
  _tesvarov_layer(tesvarov_platform_interface
    PATHS ${platformHeaders} TARGETS tesvarov_platform_interface)
  if(WIN32)
    _tesvarov_layer(tesvarov_platform_text
      PATHS platform/win32/code_page_text.h TARGETS tesvarov_platform_text)
  endif()
  _tesvarov_layer(tesvarov_modulefile PATHS platform/modulefile TARGETS tesvarov_modulefile)
  if(WIN32)
    _tesvarov_layer(tesvarov_platform_win32 PATHS platform/win32 TARGETS tesvarov_platform_win32)
  else()
    _tesvarov_layer(tesvarov_platform_posix PATHS platform/posix TARGETS tesvarov_platform_posix)
  endif()
  # The system's platform and the sources live in platform/ beside the
  # interface: the same headers.
  _tesvarov_layer(tesvarov_platform PATHS ${platformHeaders} TARGETS tesvarov_platform)
  _tesvarov_layer(tesvarov_iconengine PATHS iconengine TARGETS tesvarov_iconengine)

  if(WIN32)
    _tesvarov_layer(tesvarov_imaging PATHS imaging TARGETS tesvarov_imaging)
  else()
    # libspng loaded at its first use, and the thumbnailer's descriptors,
    # take the POSIX layer's owners of libraries and descriptors.
    _tesvarov_layer(tesvarov_imaging PATHS imaging
      TARGETS tesvarov_imaging tesvarov_png_linked tesvarov_png_loaded
      SEES tesvarov_platform_posix)
    _tesvarov_layer(tesvarov_thumbnail PATHS thumbnailer
      TARGETS tesvarov_thumbnail tesvarov-thumbnailer
      SEES tesvarov_platform_posix)
  endif()
  # The C API over the engine and imaging; its header lives in include/. The
  # shared library passes on that header alone, not the API's own folder.
  _tesvarov_layer(tesvarov_capi PATHS capi include TARGETS tesvarov_capi)
  _tesvarov_see(tesvarov_shared PRIVATE tesvarov_capi)
  if(TARGET tesvarov_python)
    # The Python module: its own folder, and the C API's header through the library.
    _tesvarov_layer(tesvarov_python PATHS python
      TARGETS tesvarov_python tesvarov_python_objects)
  endif()

  if(WIN32)
    # The window facilities call Win32 themselves and take only its handle
    # owners from the platform, and forms the code-page text.
    _tesvarov_make_view(tesvarov_win32_handle_owners
      platform/win32/unique_handle.h platform/win32/owned_handles.h
      platform/win32/gdi_handles.h platform/scope_exit.h)
    _tesvarov_layer(tesvarov_skin PATHS skin TARGETS tesvarov_skin
      PASSES tesvarov_win32_handle_owners)
    _tesvarov_layer(tesvarov_forms PATHS forms TARGETS tesvarov_forms
      PASSES tesvarov_win32_handle_owners tesvarov_platform_text)
    _tesvarov_layer(tesvarov_shell PATHS shell TARGETS tesvarov_shell tesvarov)
  endif()
  if(WIN32)
    # The command's arguments and console text go through UTF-16.
    _tesvarov_layer(tesvarov_cli PATHS cli TARGETS tesvarov_cli tesvarov-extract
      SEES tesvarov_platform_text tesvarov_win32_handle_owners)
  else()
    _tesvarov_layer(tesvarov_cli PATHS cli TARGETS tesvarov_cli tesvarov-extract)
  endif()

  get_property(subdirectories DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    cmake_path(RELATIVE_PATH subdirectory BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    if(relative MATCHES "^(tests|fuzz|bench)(/|$)")
      _tesvarov_see_whole_tree(${subdirectory})
    endif()
  endforeach()

  _tesvarov_check_every_target_has_a_layer()

  get_property(standIns GLOBAL PROPERTY TESVAROV_LAYER_STAND_INS)
  foreach(standIn ${standIns})
    string(REPLACE "=" ";" pair ${standIn})
    list(GET pair 0 target)
    list(GET pair 1 layer)
    foreach(property INCLUDE_DIRECTORIES LINK_LIBRARIES COMPILE_OPTIONS COMPILE_DEFINITIONS)
      get_property(value TARGET ${layer} PROPERTY ${property})
      set_property(TARGET ${target} PROPERTY ${property} ${value})
    endforeach()
  endforeach()
endfunction()
