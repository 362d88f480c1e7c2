# Helpers shared by every folder: warnings and the kinds of target we build.

function(tw_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# tw_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...]) - one static library per subsystem
# folder. PRIVATE_DEPS are used by its sources only: their headers do not reach its users.
function(tw_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${TW_GENERATED_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  tw_warnings(${name})
endfunction()

# tw_program(name [CONSOLE] SOURCES ... [DEPS ...]) - an executable shipped with the product, in the
# program folder. A CONSOLE program is started once per job: the C++ runtime is linked into it, as
# loading and binding the shared one is a good part of a short job's time.
function(tw_program name)
  cmake_parse_arguments(ARG "CONSOLE" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TW_PROGRAM_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(ARG_CONSOLE AND NOT TW_SANITIZE AND NOT TW_TSAN AND NOT TW_FUZZ)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  tw_warnings(${name})
endfunction()
