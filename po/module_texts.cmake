# The program's --help texts, from the executable's module description in
# app/main.cpp: its one-line description and each argument's explanation
# (the loader splits "  word   what it does" lines the same way).
#   cmake -DSOURCE=app/main.cpp -DOUTPUT=module.pot -P module_texts.cmake
file(READ ${SOURCE} text)
string(REGEX MATCH "LOADERMODULE[^=]*=[^{]*{([^}]*)}" _ "${text}")
string(REGEX MATCHALL "\"([^\"\\\\]|\\\\.)*\"" literals "${CMAKE_MATCH_1}")
# The version may be a macro: the last three texts are the description,
# the usage's arguments and their explanations.
list(LENGTH literals count)
if(count LESS 4)
  message(FATAL_ERROR "${SOURCE}: the module description's texts are not found")
endif()
math(EXPR last "${count} - 1")
math(EXPR third "${count} - 3")
list(GET literals ${third} description)
list(GET literals ${last} arguments)
set(out "")
string(APPEND out "#. what the program is, after its name and version in --help\n")
string(APPEND out "#: app/main.cpp\nmsgctxt \"command line\"\nmsgid ${description}\nmsgstr \"\"\n\n")
string(REGEX REPLACE "^\"|\"$" "" arguments "${arguments}")
string(REPLACE "\\n" ";" lines "${arguments}")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^ *[^ ]+  +(.+)$" _ "${line}")
  if(CMAKE_MATCH_1)
    string(STRIP "${CMAKE_MATCH_1}" what)
    string(APPEND out "#. what a program argument does, in --help\n")
    string(APPEND out "#: app/main.cpp\nmsgctxt \"command line\"\nmsgid \"${what}\"\nmsgstr \"\"\n\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${out}")
