# Warning and sanitizer flags shared by every target of the project.
add_library(quorb_warnings INTERFACE)
target_compile_options(quorb_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(QUORB_WERROR)
  target_compile_options(quorb_warnings INTERFACE -Werror)
endif()

if(QUORB_SANITIZE)
  add_compile_options(-fsanitize=${QUORB_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QUORB_SANITIZE})
endif()
