# The read-only views: a write through another library's view must not
# build, and a library's writable state (its own_state.h) is included only
# by that library's own files.
#   cmake -DCXX=<compiler> -DSOURCE_DIR=<top of the tree> -DWORK_DIR=<scratch>
#         -DROWS=<table of writes> -P check_views.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var CXX SOURCE_DIR WORK_DIR ROWS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_views: ${var} not given")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})

set(failures 0)

# Compiles a file of one function holding `statement` after `#include
# header`; sets ok to 1 when the compiler took it and output to what it said.
function(try_statement header statement name)
  set(file ${WORK_DIR}/${name}.cpp)
  file(WRITE ${file} "#include \"${header}\"\nvoid view_check() {\n  ${statement}\n}\n")
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${file}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(result EQUAL 0)
    set(ok 1 PARENT_SCOPE)
  else()
    set(ok 0 PARENT_SCOPE)
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

file(STRINGS ${ROWS} lines)
set(row 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(NOT line MATCHES "^([^|]*)\\|([^|]*)\\|([^|]*)$")
    message(SEND_ERROR "not a row (header | write | read): ${line}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  string(STRIP "${CMAKE_MATCH_1}" header)
  string(STRIP "${CMAKE_MATCH_2}" write)
  string(STRIP "${CMAKE_MATCH_3}" read)
  math(EXPR row "${row} + 1")

  try_statement("${header}" "${read}" read_${row})
  if(NOT ok)
    message(SEND_ERROR "the read does not build, so the row shows nothing: ${read}\n${output}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  try_statement("${header}" "${write}" write_${row})
  if(ok)
    message(SEND_ERROR "a write through a read-only view builds: ${write}")
    math(EXPR failures "${failures} + 1")
  elseif(NOT output MATCHES "read-only")
    message(SEND_ERROR "the write is refused, but not as a write to a read-only object: ${write}\n${output}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "refused: ${write}")
  endif()
endforeach()
if(row EQUAL 0)
  message(SEND_ERROR "no rows in ${ROWS}")
  math(EXPR failures "${failures} + 1")
endif()

# own_state.h of editor/<lib>/ is included only from editor/<lib>/ and its
# own unit tests, tests/unit/<lib>/.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/editor/*.cpp ${SOURCE_DIR}/editor/*.h
  ${SOURCE_DIR}/config/*.cpp ${SOURCE_DIR}/config/*.h
  ${SOURCE_DIR}/installer/*.cpp ${SOURCE_DIR}/installer/*.h
  ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h
  ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h)
foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/own_state\\.h\"")
  get_filename_component(dir ${source} DIRECTORY)
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)/own_state\\.h\".*$" "\\1" owner "${include}")
    # The library's own unit tests may build a broken state on purpose.
    string(REGEX REPLACE "^editor/" "tests/unit/" own_tests "${owner}")
    if(NOT owner STREQUAL dir AND NOT own_tests STREQUAL dir)
      message(SEND_ERROR "${source} includes the writable state of ${owner}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "check_views: ${failures} failure(s)")
endif()
