# The layers of services/, shared by the main build and the browser build.
# services/ holds four layers, each its own library so that the linker keeps them apart:
#   glydos        what DOS and QuickBASIC define: CP437 and its control codes, BASIC's error
#                 numbers, BSAVE's memory images (below everything, the glyph generator too)
#   glypc         the emulated PC: machine, display, keyboard, clock, sound, disk, command
#                 interpreter, pager; no SDL, chafa or libpng
#   glyhost_*     the hosts, one library each: headless, terminal (chafa), window (SDL2)
#   glysnapshot   snapshot and picture files (libpng, JSON)
#   glyapp        the command line both programs share: options, host choice, running
# A source file belongs to its folder's library; the few below are named. The browser
# build (web/) takes the same layers, with the web host and without snapshot files.
set(GLYFORGE_DOS_FILES basic_error cp437 utf8 memory_image)
set(GLYFORGE_APP_FILES cli host_choice run)
set(GLYFORGE_PC_HOST_FILES pc_keys local_clock)  # the PC's keys and clock, for every real host
set(GLYFORGE_SNAPSHOT_FILES snapshot)
