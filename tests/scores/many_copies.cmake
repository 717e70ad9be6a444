# Several copies of the game enter games into one table at the same moment:
# execute_process starts every COMMAND at once. Afterwards the table reads
# and holds the ten best games of them all.
#   cmake -DENTRANT=program [-DEMULATOR=runner|its|arguments] [-DDRIVE=Z:] -DFOLDER=scratch -P many_copies.cmake
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
set(copies 6)
set(games 25)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
# A Windows program under Wine names the host's files through a drive.
set(table ${DRIVE}${FOLDER}/scores)
set(commands "")
set(outs "")
foreach(copy RANGE 1 ${copies})
  list(APPEND commands COMMAND ${EMULATOR} ${ENTRANT} enter ${table} ${copy} ${games} ${DRIVE}${FOLDER}/copy${copy}.txt)
  list(APPEND outs ${DRIVE}${FOLDER}/copy${copy}.txt)
endforeach()
execute_process(${commands} RESULTS_VARIABLE results ERROR_VARIABLE errors)
foreach(result ${results})
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "a copy failed (exit statuses ${results}):\n${errors}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} ${ENTRANT} check ${table} ${outs} RESULT_VARIABLE result
                OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
message("${shown}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${errors}")
endif()
file(GLOB left RELATIVE ${FOLDER} ${FOLDER}/.* ${FOLDER}/scores*)
if(NOT left STREQUAL "scores;scores.lock")
  message(FATAL_ERROR "beside the table: ${left}")
endif()
file(REMOVE_RECURSE ${FOLDER})
