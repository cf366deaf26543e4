# Layers the build enforces. A layer's targets do not see the whole source
# tree: their include directory is a folder of the build tree, layers/NAME,
# holding symbolic links to that layer's own folder or files alone, at the
# places they have in the tree. The layers below come in through what a
# target links (PUBLIC), so an include that reaches up or sideways names a
# header its compiler cannot find and the build stops there. Sources name
# headers from the root ("platform/source.h"), which every view keeps.
#
# This file holds the mechanism. Each layer is declared with tesvarov_layer
# in the CMakeLists.txt that defines its library, beside the library;
# tesvarov_enforce_layers, called once at the end of the top-level file,
# puts them all in place.
#
# A quoted include is first looked for beside the including file, which no
# view can hide; as sources name their headers from the root, that finds
# nothing ("iconengine/platform/source.h"). An include written from its own
# folder ("posix/unique_fd.h" in platform/) would slip past the views.
include_guard(GLOBAL)

set(TESVAROV_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

# A view of the source tree that layers take in with SEES or PASSES, made of
# PATHS (folders or files, named from the root) alone.
function(tesvarov_view view)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PATHS")
  get_property(known GLOBAL PROPERTY TESVAROV_VIEWS)
  if(view IN_LIST known)
    message(FATAL_ERROR "The layer view ${view} is declared twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY TESVAROV_VIEWS ${view})
  set_property(GLOBAL PROPERTY TESVAROV_VIEW_${view}_PATHS ${arg_PATHS})
endfunction()

# One layer, declared in the folder that defines its library: its view made
# of PATHS, seen by TARGETS (the layer's library first); SEES names further
# views its targets see themselves, PASSES those they also pass on to what
# links them. Applied by tesvarov_enforce_layers(), once every target is
# defined, so the declaration may stand anywhere in the folder's file.
function(tesvarov_layer view)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PATHS;TARGETS;SEES;PASSES")
  tesvarov_view(${view} PATHS ${arg_PATHS})
  set_property(GLOBAL APPEND PROPERTY TESVAROV_LAYERS ${view})
  foreach(key TARGETS SEES PASSES)
    set_property(GLOBAL PROPERTY TESVAROV_LAYER_${view}_${key} ${arg_${key}})
  endforeach()
endfunction()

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
                          "declare its layer (tesvarov_layer) in its folder's CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# Called once every layer's folder has been added: makes the views and puts
# them in place of the source tree, in the order the layers were declared.
function(tesvarov_enforce_layers)
  file(REMOVE_RECURSE ${TESVAROV_LAYERS_DIR})
  get_property(views GLOBAL PROPERTY TESVAROV_VIEWS)
  foreach(view ${views})
    get_property(paths GLOBAL PROPERTY TESVAROV_VIEW_${view}_PATHS)
    _tesvarov_make_view(${view} ${paths})
  endforeach()
  get_property(layers GLOBAL PROPERTY TESVAROV_LAYERS)
  foreach(view ${layers})
    foreach(key TARGETS SEES PASSES)
      get_property(${key} GLOBAL PROPERTY TESVAROV_LAYER_${view}_${key})
    endforeach()
    foreach(seen ${SEES} ${PASSES})
      if(NOT seen IN_LIST views)
        message(FATAL_ERROR "The layer ${view} sees ${seen}, which no folder declares in this build")
      endif()
    endforeach()
    foreach(target ${TARGETS})
      _tesvarov_see(${target} PUBLIC ${view} ${PASSES} PRIVATE ${SEES})
    endforeach()
  endforeach()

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
