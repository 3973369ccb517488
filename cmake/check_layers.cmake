# Which headers each layer may include, checked over the sources: run by ctest as `layers`
# (cmake -DGLYFORGE_SOURCE_DIR=... -P cmake/check_layers.cmake). A layer sees only the public
# headers of the layers below it; a folder's private/ headers are for that folder (and the
# tests, benchmarks and fuzz targets, which look inside).
#
#   layer | its files (globs under src/) | the include paths they must not name
cmake_minimum_required(VERSION 3.22)

set(rules
  "pc|services/*,services/private/*|services/hosts/,services/app/,imagefile/,maker/,viewer/,forge/"
  "hosts|services/hosts/*,services/hosts/private/*|services/private/,services/app/,imagefile/,maker/,viewer/,forge/"
  "app|services/app/*,services/app/private/*|services/private/,services/hosts/private/,imagefile/,maker/,viewer/,forge/"
  "imagefile|imagefile/*|services/private/,services/hosts/,services/app/,maker/,viewer/,forge/"
  "programs|maker/*,maker/*/*,viewer/*,forge/*|services/private/,services/hosts/private/,services/app/private/"
  "web|../web/*|services/private/,services/hosts/private/,services/app/private/")
# What imagefile may include of services: glydos's headers and the GET image's layout.
set(imagefile_allowed basic_error cp437 utf8 control_codes memory_image display_image)

set(faults "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(GET parts 1 globs)
  list(GET parts 2 forbidden)
  string(REPLACE "," ";" globs "${globs}")
  string(REPLACE "," ";" forbidden "${forbidden}")
  set(files "")
  foreach(glob IN LISTS globs)
    file(GLOB found "${GLYFORGE_SOURCE_DIR}/src/${glob}")
    list(APPEND files ${found})
  endforeach()
  list(FILTER files INCLUDE REGEX "\\.(h|cpp)$")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
      set(bad "")
      foreach(prefix IN LISTS forbidden)
        string(FIND "${path}" "${prefix}" at)
        if(at EQUAL 0)
          set(bad "${prefix}")
        endif()
      endforeach()
      if(layer STREQUAL "imagefile" AND path MATCHES "^services/([a-z_]+)\\.h$")
        set(header "${CMAKE_MATCH_1}")
        if(NOT header IN_LIST imagefile_allowed)
          set(bad "${path}")
        endif()
      endif()
      if(bad)
        file(RELATIVE_PATH shown "${GLYFORGE_SOURCE_DIR}" "${file}")
        list(APPEND faults "${shown} (${layer}) includes ${path}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "The layers include only what they may")
