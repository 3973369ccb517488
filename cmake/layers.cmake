# The layers of services/, shared by the main build and the browser build. Each folder is a
# layer, each layer a library of its own, so that the linker keeps them apart:
#   services/        glydos: what DOS and QuickBASIC define (the files named below), under
#                    everything, the glyph generator too; glypc: the emulated PC, all the rest
#                    (no SDL, chafa or libpng)
#   services/hosts/  glyhost_*: one library per host: headless, terminal (chafa, libtinfo),
#                    window (SDL2), and the web host's key map (the web host is web/'s)
#   services/app/    glysnapshot: snapshot and picture files (libpng, JSON), the files named
#                    below; glyapp: the command line both programs share, all the rest
# The browser build (web/) takes DOS, the PC, the web host and of app/ only the running of a
# program.
set(GLYFORGE_DOS_FILES basic_error cp437 utf8 memory_image glyph_bitmap)
set(GLYFORGE_SNAPSHOT_FILES snapshot)
set(GLYFORGE_RUN_FILES run)
