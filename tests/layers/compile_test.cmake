# The compiler's side of the layers: with the include folders glyimagefile is compiled with,
# a header of glybase (which it links) is found, and a header of glypc (which it does not
# link) is not, in quotes or in angle brackets.
#   cmake -DCXX=<compiler> "-DINCLUDES=<folder;...>" -DWORK=<folder> -P tests/layers/compile_test.cmake
cmake_minimum_required(VERSION 3.22)

set(flags -std=c++20 -fsyntax-only)
foreach(folder IN LISTS INCLUDES)
  list(APPEND flags "-I${folder}")
endforeach()
file(MAKE_DIRECTORY "${WORK}")

# Compiles a file of the one line `include`; `found` is whether the compiler found the header.
function(compiles include found)
  file(WRITE "${WORK}/probe.cpp" "${include}\n")
  execute_process(COMMAND "${CXX}" ${flags} "${WORK}/probe.cpp"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(code EQUAL 0)
    set(${found} TRUE PARENT_SCOPE)
  else()
    set(${found} FALSE PARENT_SCOPE)
  endif()
  set(said "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
compiles("#include \"base/basic_error.h\"" found)
if(NOT found)
  list(APPEND failures "glyimagefile does not find base/basic_error.h of glybase, which it links:\n${said}")
endif()
foreach(include IN ITEMS "#include \"pc/machine.h\"" "#include <pc/machine.h>")
  compiles("${include}" found)
  if(found)
    list(APPEND failures "glyimagefile finds pc/machine.h of glypc, which it does not link (${include})")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "A library's include folders show only what it links")
