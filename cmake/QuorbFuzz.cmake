# quorb_add_fuzzer(NAME SOURCES... LIBS libs...): a libFuzzer target, defined only when
# QUORB_FUZZ is on and the compiler is clang. It is included before any folder, so that the
# folders that own a parser can add its target next to it (guarded by if(COMMAND ...)).
if(NOT (QUORB_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  return()
endif()

function(quorb_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quorb_warnings)
endfunction()
