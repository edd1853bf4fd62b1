# quorb_add_resources(<target> <type> <name> <file> [<type> <name> <file>]...)
#
# Embeds each file in <target> (an executable) as a resource of the window system, found with
# FindResource(module, name, type). A type or a name is a number or a string of letters, digits,
# "_", "-" and "."; the types RT_CURSOR, RT_BITMAP, RT_ICON, RT_MENU, RT_STRING, RT_ACCELERATOR,
# RT_RCDATA, RT_GROUP_CURSOR and RT_GROUP_ICON stand for their numbers. A relative file is taken
# from the calling folder's source folder; a file that another rule generates may be given by its
# full path in the build folder. The table is generated at build time, so the data follows the
# files.
#
#   quorb_add_resources(quorbcube
#     RT_MENU 101 menu.txt
#     DatFile 106 ${CMAKE_CURRENT_BINARY_DIR}/datfile.bin)
function(quorb_add_resources target)
  list(LENGTH ARGN count)
  math(EXPR leftover "${count} % 3")
  if(count EQUAL 0 OR NOT leftover EQUAL 0)
    message(FATAL_ERROR "quorb_add_resources(${target}): give <type> <name> <file> triples")
  endif()
  set(known_RT_CURSOR 1)
  set(known_RT_BITMAP 2)
  set(known_RT_ICON 3)
  set(known_RT_MENU 4)
  set(known_RT_STRING 6)
  set(known_RT_ACCELERATOR 9)
  set(known_RT_RCDATA 10)
  set(known_RT_GROUP_CURSOR 12)
  set(known_RT_GROUP_ICON 14)

  set(lines "")
  set(files "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR name_index "${i} + 1")
    math(EXPR file_index "${i} + 2")
    list(GET ARGN ${i} type)
    list(GET ARGN ${name_index} name)
    list(GET ARGN ${file_index} file)
    if(DEFINED known_${type})
      set(type ${known_${type}})
    endif()
    foreach(part type name)
      if(NOT "${${part}}" MATCHES "^[A-Za-z0-9_.-]+$")
        message(FATAL_ERROR "quorb_add_resources(${target}): bad resource ${part} '${${part}}'")
      endif()
    endforeach()
    if(NOT IS_ABSOLUTE "${file}")
      set(file "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
    endif()
    string(APPEND lines "${type}|${name}|${file}\n")
    list(APPEND files "${file}")
  endforeach()

  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.list")
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp")
  file(WRITE "${list_file}.new" "${lines}")
  file(COPY_FILE "${list_file}.new" "${list_file}" ONLY_IF_DIFFERENT)
  set(script "${PROJECT_SOURCE_DIR}/cmake/QuorbEmbedResources.cmake")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DLIST_FILE=${list_file} -DOUTPUT=${output} -P ${script}
    DEPENDS ${files} "${list_file}" "${script}"
    COMMENT "Embedding the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_link_libraries(${target} PRIVATE quorb_platform)
endfunction()
