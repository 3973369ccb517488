# The Debian package: `cpack -G DEB` in the build folder makes glyforge_VERSION_ARCH.deb with
# what `cmake --install` puts in place (the three programs, their manual pages, the README
# and the demonstration folder), under /usr. Its dependencies are the shared libraries the
# programs link, as dpkg-shlibdeps finds them (SDL2, chafa, libpng, FreeType, zlib, fmt,
# libtinfo and the C and C++ libraries).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyforge)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "make and show character images in QuickBASIC's GET/PUT layout")
# Debian shows each line of the description indented by one blank: each stays within 80
# columns.
set(CPACK_PACKAGE_DESCRIPTION
    "GLYFORGE makes and shows .AGI files: the pixel image of every chosen
character, drawn in one PC graphics mode and colour, in QuickBASIC's GET/PUT
image layout and saved as a BSAVE memory image, ready for one BLOAD and a PUT
at any pixel. glystart (the maker) and glyviewr (the demonstration viewer)
are keyboard-driven DOS-style programs that run in a window, in a terminal or
headless; glyforge makes, checks, previews and uses the files from the
command line. The demonstration folder is installed in
/usr/share/glyforge/disk: copy it to a folder of your own and start the
programs there.")
# A project address, not a person's.
set(CPACK_PACKAGE_CONTACT "The GLYFORGE maintainers <maintainers@glyforge.example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Only what `cmake --install` installs of this project, never a test's or a library's.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
