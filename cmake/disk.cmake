# The demonstration folder build/disk: both programs and every file they read (the logo, the
# document programs, the demonstration image files), so that `cd build/disk && ./glystart`
# shows everything. Files deleted there by the maker come back with the next build.
set(GLYFORGE_DISK_DIR "${CMAKE_BINARY_DIR}/disk")
file(GLOB GLYFORGE_DISK_FILES CONFIGURE_DEPENDS
     "${CMAKE_SOURCE_DIR}/disk/LOGO.BDL"
     "${CMAKE_SOURCE_DIR}/disk/*.COM"
     "${CMAKE_SOURCE_DIR}/disk/*.AGI")

set(GLYFORGE_DISK_OUTPUTS "")
foreach(source IN LISTS GLYFORGE_DISK_FILES)
  get_filename_component(name "${source}" NAME)
  set(copy "${GLYFORGE_DISK_DIR}/${name}")
  add_custom_command(
    OUTPUT "${copy}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${GLYFORGE_DISK_DIR}"
    COMMAND ${CMAKE_COMMAND} -E copy "${source}" "${copy}"
    DEPENDS "${source}"
    COMMENT "Demonstration folder: ${name}"
    VERBATIM)
  list(APPEND GLYFORGE_DISK_OUTPUTS "${copy}")
endforeach()

add_custom_target(disk ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${GLYFORGE_DISK_DIR}"
  COMMAND ${CMAKE_COMMAND} -E create_symlink "$<TARGET_FILE:glystart>" "${GLYFORGE_DISK_DIR}/glystart"
  COMMAND ${CMAKE_COMMAND} -E create_symlink "$<TARGET_FILE:glyviewr>" "${GLYFORGE_DISK_DIR}/glyviewr"
  DEPENDS ${GLYFORGE_DISK_OUTPUTS}
  COMMENT "Demonstration folder ${GLYFORGE_DISK_DIR}"
  VERBATIM)
add_dependencies(disk glystart glyviewr)
