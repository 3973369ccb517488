# The `layers` check (cmake/check_layers.cmake) run on small trees made for it: a sound one
# passes, and each fault below makes it fail, naming the file and the fault.
#   cmake -DGLYFORGE_SOURCE_DIR=... -P tests/layers/check_test.cmake
cmake_minimum_required(VERSION 3.22)

set(root "${CMAKE_CURRENT_BINARY_DIR}/layers_check_tree")

# A tree of three libraries, base <- pc <- host, each file including what it may; then
# `extra` (file=text pairs, "|" between them) and the build's description of it.
function(make_tree extra description)
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/src/base/text.h" "#pragma once\n")
  file(WRITE "${root}/src/base/text.cpp" "#include \"base/text.h\"\n")
  file(WRITE "${root}/src/pc/machine.h" "#pragma once\n#include \"base/text.h\"\n")
  file(WRITE "${root}/src/pc/private/inner.h" "#pragma once\n")
  file(WRITE "${root}/src/pc/machine.cpp"
       "#include \"pc/machine.h\"\n#include \"pc/private/inner.h\"\n")
  file(WRITE "${root}/src/pc/disk/disk.cpp" "#include \"pc/private/inner.h\"\n")
  file(WRITE "${root}/src/hosts/x/x.cpp" "#include \"pc/machine.h\"\n#include <vector>\n")
  foreach(pair IN LISTS extra)
    string(FIND "${pair}" "=" at)
    string(SUBSTRING "${pair}" 0 ${at} name)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${pair}" ${at} -1 text)
    file(WRITE "${root}/${name}" "${text}\n")
  endforeach()
  set(lines
    "fixbase|STATIC_LIBRARY|R/src/base||R/src/base/text.cpp"
    "fixpc|STATIC_LIBRARY|R/src/pc|fixbase|R/src/pc/machine.cpp,R/src/pc/disk/disk.cpp"
    "fixhost|STATIC_LIBRARY|R/src/hosts/x|fixpc,fixbase|R/src/hosts/x/x.cpp"
    ${description})
  list(JOIN lines "\n" text)
  string(REPLACE "R/" "${root}/" text "${text}")
  file(WRITE "${root}/layers.txt" "${text}\n")
endfunction()

function(run_check result output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DGLYFORGE_SOURCE_DIR=${root}
                  -DGLYFORGE_LAYERS=${root}/layers.txt
                  -P ${GLYFORGE_SOURCE_DIR}/cmake/check_layers.cmake
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} "${code}" PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

set(failures "")
make_tree("" "")
run_check(code out)
if(NOT code EQUAL 0)
  list(APPEND failures "the sound tree fails:\n${out}")
endif()

# Each case: its name ^ a file it adds ^ a line it adds to the description ^ what the check
# must say.
set(cases
  "base includes the PC^src/base/clock.cpp=#include \"pc/machine.h\"^fixbase2|STATIC_LIBRARY|R/src/base/none|fixbase|R/src/base/clock.cpp^src/base/clock.cpp (fixbase) includes pc/machine.h of fixpc, which it does not link"
  "a host includes the PC's private header^src/hosts/x/y.h=#include \"pc/private/inner.h\"^^src/hosts/x/y.h (fixhost) includes pc/private/inner.h, private to fixpc"
  "a PC file in base's folder^src/base/timer.cpp=#include \"base/text.h\"^fixpc2|STATIC_LIBRARY|R/src/pc/none||R/src/base/timer.cpp^src/base/timer.cpp is compiled into fixpc2 but lies in the folder of fixbase"
  "a file in no library's folder^src/stray.cpp=#include \"base/text.h\"^^src/stray.cpp lies in no library's folder"
  "base includes the PC in angle brackets^src/base/clock.cpp=#include <pc/machine.h>^^src/base/clock.cpp (fixbase) includes pc/machine.h of fixpc, which it does not link"
  "base includes the PC with spaces in the directive^src/base/clock.cpp=  #  include \"pc/machine.h\"^^src/base/clock.cpp (fixbase) includes pc/machine.h of fixpc, which it does not link"
  "base includes the PC by a path from itself^src/base/clock.cpp=#include \"../pc/machine.h\"^^src/base/clock.cpp (fixbase) includes pc/machine.h of fixpc, which it does not link"
  "a host includes the PC's private header in angle brackets^src/hosts/x/y.h=#include <pc/private/inner.h>^^src/hosts/x/y.h (fixhost) includes pc/private/inner.h, private to fixpc")
foreach(case IN LISTS cases)
  string(REPLACE "^" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 extra)
  list(GET fields 2 description)
  list(GET fields 3 expected)
  make_tree("${extra}" "${description}")
  run_check(code out)
  string(FIND "${out}" "${expected}" found)
  if(code EQUAL 0 OR found EQUAL -1)
    list(APPEND failures "${name}: the check should fail saying \"${expected}\", it said:\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${root}")

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "The layers check finds every fault of its test trees")
