# Writes OUTPUT, a header holding the build stamp "[ Mmm dd yyyy ]   hh:mm:ss": the UTC date and
# time of the last commit of SOURCE_DIR, so every build of one commit carries the same stamp.
# Without git history the stamp says so. The file is rewritten only when its text changes.
set(stamp "[ no commit ]   00:00:00")
find_program(GIT_PROGRAM git)
if(GIT_PROGRAM)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
      ${GIT_PROGRAM} log -1 --format=%cd "--date=format-local:[ %b %e %Y ]   %H:%M:%S"
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_VARIABLE commit_stamp OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result ERROR_QUIET)
  if(result EQUAL 0 AND commit_stamp)
    set(stamp "${commit_stamp}")
  endif()
endif()
set(text "#pragma once\n\n// The build stamp: date and time of the commit this program was built from (UTC).\nnamespace platform {\ninline constexpr const char* BuildStampText = \"${stamp}\";\n}\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
