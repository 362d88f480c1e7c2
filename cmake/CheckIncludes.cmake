# Checks that includes stay inside the libraries' boundaries:
# - the XML parser is included only by core's sources (and by tests and benchmarks that use it
#   themselves), never by a header outside core/detail;
# - a library's detail/ headers are included only by that library's own files.
# Run with -DTW_SOURCE_DIR=<repository root>.
set(folders platform core expr appmodel audio project sbcenc resampler tools ui tests bench)
set(files)
foreach(folder ${folders})
  file(GLOB_RECURSE found RELATIVE ${TW_SOURCE_DIR} ${TW_SOURCE_DIR}/${folder}/*.h ${TW_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()

set(faults)
foreach(path ${files})
  file(STRINGS ${TW_SOURCE_DIR}/${path} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "pugixml\\.hpp")
      if(NOT path MATCHES "^core/.*\\.cpp$" AND NOT path MATCHES "^core/detail/"
         AND NOT path MATCHES "^(tests|bench)/.*\\.cpp$")
        list(APPEND faults "${path}: ${line}")
      endif()
    endif()
    if(line MATCHES "\"([^\"]+)/detail/")
      string(LENGTH "${CMAKE_MATCH_1}/" ownerLength)
      string(SUBSTRING "${path}" 0 ${ownerLength} prefix)
      if(NOT prefix STREQUAL "${CMAKE_MATCH_1}/")
        list(APPEND faults "${path}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across a library's boundary:\n  ${text}")
endif()
