# What every Windows program of the project carries: the version of Windows
# it needs, declared in its PE header, and a version resource.
include_guard(GLOBAL)

# tesvarov_windows_program(TARGET DESCRIPTION text LANGUAGE hex)
# LANGUAGE is the version resource's LANGID in four hex digits (0409 English,
# 0804 Simplified Chinese); its strings are UTF-16 (code page 1200, 04B0).
function(tesvarov_windows_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION;LANGUAGE" "")
  if(NOT arg_DESCRIPTION OR NOT arg_LANGUAGE MATCHES "^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$")
    message(FATAL_ERROR
      "tesvarov_windows_program(${target}) needs DESCRIPTION and LANGUAGE (four hex digits)")
  endif()

  # The newest Windows whose functions the programs import: GetTickCount64
  # (KERNEL32) and SetWindowSubclass by name (COMCTL32 without comctl32 6's
  # manifest) first came with Vista, 6.0. Declared in the header, an older
  # Windows refuses the program at its start instead of failing on a missing
  # entry point; tests/windows/ checks the imports against it.
  set(major 6)
  set(minor 0)
  target_link_options(${target} PRIVATE
    "LINKER:--major-subsystem-version,${major},--minor-subsystem-version,${minor}"
    "LINKER:--major-os-version,${major},--minor-os-version,${minor}")

  math(EXPR primaryLanguage "0x${arg_LANGUAGE} & 0x3FF" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR subLanguage "0x${arg_LANGUAGE} >> 10" OUTPUT_FORMAT HEXADECIMAL)
  set(VERSION_LANGUAGE "${primaryLanguage}, ${subLanguage}")
  set(VERSION_TRANSLATION 0x${arg_LANGUAGE})
  set(VERSION_STRING_TABLE ${arg_LANGUAGE}04B0)
  set(VERSION_DESCRIPTION ${arg_DESCRIPTION})
  set(VERSION_INTERNAL_NAME ${target})
  set(VERSION_FILE_NAME ${target}${CMAKE_EXECUTABLE_SUFFIX})
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE VERSION_COPYRIGHT REGEX "^Copyright" LIMIT_COUNT 1)

  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/shell/resources/version_info.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
