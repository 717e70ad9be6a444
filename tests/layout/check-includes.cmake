# Fails when a file under SOURCE_DIR includes a folder above its own:
# window -> scores, settings -> devices, saves, about, files -> desktop
# system -> core scores, core saves, core controls, system -> core files,
# core about -> core game.
# A system folder (src/system/posix, src/system/windows) holds one system's
# side of the core's file calls; desktop/system declares the desktop's
# seams, with one system's side of each in desktop/system/<system>.
# Folders of the same rank stay out of each other's way, and a folder not
# listed here fails until it is given its place.
# Usage: cmake -DSOURCE_DIR=<src> -P check-includes.cmake
set(ranks
  core/game 0
  core/files 1
  core/about 1
  core/saves 2
  core/scores 2
  core/controls 2
  system/posix 2
  system/windows 2
  desktop/system 3
  desktop/devices 4
  desktop/saves 4
  desktop/about 4
  desktop/files 4
  desktop/scores 5
  desktop/settings 5
  desktop/window 6)

function(rank_of folder out)
  list(FIND ranks "${folder}" index)
  if(index EQUAL -1)
    set(${out} "" PARENT_SCOPE)
  else()
    math(EXPR index "${index} + 1")
    list(GET ranks ${index} rank)
    set(${out} ${rank} PARENT_SCOPE)
  endif()
endfunction()

# The first two parts of a path: the folder that tells the layer.
function(folder_of path out)
  string(REGEX MATCH "^[^/]+/[^/]+" folder "${path}")
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(faults "")
foreach(file IN LISTS files)
  folder_of("${file}" folder)
  rank_of("${folder}" rank)
  if(rank STREQUAL "")
    list(APPEND faults "${file}: its folder ${folder} has no place in the layers")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    folder_of("${included}" target)
    if(target STREQUAL folder)
      continue()
    endif()
    rank_of("${target}" target_rank)
    if(target_rank STREQUAL "" OR NOT target_rank LESS rank)
      list(APPEND faults "${file} (${folder}) includes ${included}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that point up or across the layers:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files include only their own folder or folders below it")
