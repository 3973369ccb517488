# Each library's headers, seen only by what links it: glyforge_library_headers(target) in a
# library's CMakeLists.txt gives the library an include folder of its own,
# <build>/layers/<target>, that holds one link, named by the library's folder under src/
# (pc, hosts/terminal, ...), to that folder. A file that includes "pc/machine.h" finds it only
# when its target links glypc (directly, or publicly through another library), so the compiler
# itself refuses an include across the layers; the `layers` test (cmake/check_layers.cmake)
# still reads every include and names the rule a file breaks.
function(glyforge_library_headers target)
  cmake_path(SET src NORMALIZE "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src")
  file(RELATIVE_PATH folder "${src}" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${CMAKE_BINARY_DIR}/layers/${target}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
endfunction()
