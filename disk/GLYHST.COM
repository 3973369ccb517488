GLYFORGE DOCUMENT
Past, present and future
# PAST

GLYFORGE began on DOS, as a tool for QuickBASIC programmers who wanted more
from a graphics screen than the text grid allows.  QuickBASIC 3.0 and 4.x
could GET a rectangle of the screen into an integer array, PUT it back
anywhere, and BSAVE or BLOAD a block of memory in one step.  Put together,
those three statements turn every character of the PC's ROM fonts into a
small picture that a program can place at any pixel.

The maker drew each character, captured it and saved the lot; a name
scheme of eight characters recorded the mode, the ranges and the colours,
so a file explains itself.  A demonstration viewer showed, mode by mode,
what a program can do with such a file.
# PRESENT

Version 1.00 for Linux keeps the programs as they were: the same menus,
keys, texts, timings and, above all, the same files, byte for byte.
Underneath, it emulates the parts of the PC the programs relied on:

  - the CGA, EGA, VGA and Hercules screen modes 2, 3, 9 and 12,
  - the IBM ROM character shapes (from Debian's fonts-pc),
  - GET and PUT in QuickBASIC's image layout, BSAVE and BLOAD,
  - the keyboard, the clock, the timer event and the speaker,
  - DOS file names and the DIR command.

It runs in a window, in a terminal, or headless for scripts and tests.
No Hercules driver is needed here: mode 3 is emulated directly.
# PACKING LIST (the demonstration folder)

  glystart        the maker: creates, analyses, shows and deletes files
  glyviewr        the demonstration viewer and its help menu
  LOGO.BDL        the picture both programs show at start-up (501 bytes)
  GLYFINFO.COM    general information (shown at every start of the maker)
  GLYHST.COM      this document
  GLYNAMES.COM    the file-name scheme, with worked examples
  GLYTOUR.COM     the viewer's tour: purpose, packing list and credits
  PUTTUTR.COM     tutorial: using image files in your own program
  GETTUTR.COM     tutorial: creating image files
  COLRTUTR.COM    tutorial: colour files and PALETTE

The .COM files are documents: the programs show them page by page.
# PACKING LIST (continued): the demonstration image files

  QB2V3CGA.AGI    SCREEN 2, all 256 characters, colour 15      5,639 bytes
  QB3V3HRC.AGI    SCREEN 3, all 256 characters, colour 7       8,199 bytes
  QB9V300G.AGI    SCREEN 9 (25 rows), colour 15               15,367 bytes
  QB9V30G0.AGI    SCREEN 9 (25 rows), colour 10               15,367 bytes
  QBPV300G.AGI    SCREEN 9 (43 rows), colour 15                9,223 bytes
  QBPV3080.AGI    SCREEN 9 (43 rows), colour 9                 9,223 bytes
  QBCV300G.AGI    SCREEN 12 (30 rows), colour 15              32,263 bytes
  QBCV3001.AGI    SCREEN 12 (30 rows), colour 11              32,263 bytes
  QBSV300G.AGI    SCREEN 12 (60 rows), colour 15              16,903 bytes
  QBSV3004.AGI    SCREEN 12 (60 rows), colour 13              16,903 bytes

Each was made by the maker itself, in the same way you make yours.
# FUTURE

Files made here load unchanged in QuickBASIC 4.x on DOS and in QB64 on
today's systems (SCREEN 3 files only in QuickBASIC with MSHERC.COM: QB64
has no SCREEN 3).  The name scheme leaves room: a name records any set of
the seven ranges and any of the fifteen colours, so the maker can build
any file the scheme can name, within the 32767-word limit of one array.

Suggestions and reports are welcome; the file format, however, is a
promise and will not change.
