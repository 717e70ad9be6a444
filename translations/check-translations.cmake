# Fails when a text of the sources has no finished English translation.
#
# Runs lupdate over SOURCES into a scratch copy of TS_FILE, so the committed
# file is left alone, and reads what lupdate made of it: a text that is new
# to the file is marked unfinished there. Arguments ("|" between items):
#   LUPDATE          lupdate's path
#   LUPDATE_OPTIONS  the options the project's lupdate runs with
#   SOURCES          source files and folders to read
#   TS_FILE          the committed translation
#   SCRATCH          where the scratch copy goes
#   STAMP            touched when every text is translated
cmake_minimum_required(VERSION 3.25)

foreach(required LUPDATE SOURCES TS_FILE SCRATCH)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "check-translations.cmake needs -D${required}=...")
  endif()
endforeach()
string(REPLACE "|" ";" sources "${SOURCES}")
string(REPLACE "|" ";" options "${LUPDATE_OPTIONS}")

get_filename_component(scratch_dir "${SCRATCH}" DIRECTORY)
file(MAKE_DIRECTORY "${scratch_dir}")
file(COPY_FILE "${TS_FILE}" "${SCRATCH}")
execute_process(COMMAND "${LUPDATE}" -silent ${options} ${sources} -ts "${SCRATCH}"
                RESULT_VARIABLE lupdate_result OUTPUT_VARIABLE lupdate_output ERROR_VARIABLE lupdate_output)
if(NOT lupdate_result EQUAL 0)
  message(FATAL_ERROR "lupdate failed on the sources:\n${lupdate_output}")
endif()

file(READ "${SCRATCH}" ts)

function(plain_text out text)
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Walks the file context by context and message by message; CMake's regular
# expressions have no lazy match, so the tags are found one after the other.
set(missing "")
set(vanished "")
set(rest "${ts}")
while(TRUE)
  string(FIND "${rest}" "<context>" context_start)
  if(context_start EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${rest}" ${context_start} -1 rest)
  string(FIND "${rest}" "</context>" context_end)
  string(SUBSTRING "${rest}" 0 ${context_end} context)
  string(SUBSTRING "${rest}" ${context_end} -1 rest)
  string(REGEX MATCH "<name>([^<]*)</name>" name_tag "${context}")
  plain_text(group "${CMAKE_MATCH_1}")
  while(TRUE)
    string(FIND "${context}" "<message" message_start)
    if(message_start EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${context}" ${message_start} -1 context)
    string(FIND "${context}" "</message>" message_end)
    string(SUBSTRING "${context}" 0 ${message_end} message)
    string(SUBSTRING "${context}" ${message_end} -1 context)
    string(REGEX MATCH "<source>([^<]*)</source>" source_tag "${message}")
    plain_text(source "${CMAKE_MATCH_1}")
    if(message MATCHES "<translation type=\"(vanished|obsolete)\"")
      string(APPEND vanished "  ${group}: \"${source}\"\n")
    elseif(message MATCHES "<translation type=\"unfinished\"" OR message MATCHES "<translation */>"
           OR message MATCHES "<translation></translation>")
      string(APPEND missing "  ${group}: \"${source}\"\n")
    endif()
  endwhile()
endwhile()

if(vanished)
  message(WARNING "Translations in ${TS_FILE} of texts the sources no longer have:\n${vanished}")
endif()
if(missing)
  message(FATAL_ERROR "Texts without a finished English translation in ${TS_FILE}:\n${missing}"
                      "Update the file (cmake --build <build folder> --target update_translations), "
                      "translate them in Qt Linguist (/usr/lib/qt6/bin/linguist ${TS_FILE}) and mark them finished.")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
