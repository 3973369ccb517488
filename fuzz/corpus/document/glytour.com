GLYFORGE DOCUMENT
A tour of GLYVUE
# PURPOSE

GLYVUE, the demonstration viewer, shows what a QuickBASIC program can do
with the .AGI files that GLYFORGE makes.  Pick a screen mode from its help
menu (letters A to F) and it loads that mode's demonstration file and
draws a screen made almost entirely of placed character images:

  - a title and notes drawn with images, not with PRINT,
  - a column ruler and row rules that show where the text cells lie,
  - text placed between the columns and between the rows,
  - a wave of reverse-video characters (PUT with PRESET),
  - a framed table of all 256 characters of the file,
  - and a column of explanation.

A few lines are PRINTed with the text cursor, for comparison.  In modes 9
and 12 the screen is drawn a second time from a colour file; in mode 2 the
palette changes.  Press any key to leave a demonstration.
# THE HELP MENU

  A   SCREEN 2              CGA, EGA or VGA      QB2V3CGA.AGI
  B   SCREEN 3              Hercules only        QB3V3HRC.AGI
  C   SCREEN 9,  25 lines   EGA or VGA           QB9V300G.AGI
  D   SCREEN 9,  43 lines   EGA or VGA           QBPV300G.AGI
  E   SCREEN 12, 30 lines   VGA only             QBCV300G.AGI
  F   SCREEN 12, 60 lines   VGA only             QBSV300G.AGI
  Q   quit (Esc asks first)

  F1  How to use the graphic image ASCII files     (PUTTUTR)
  F2  How to create graphic image ASCII files      (GETTUTR)
  F3  How to create color graphic image ASCII files (COLRTUTR)
  F4  this tour                                    (GLYTOUR)

Letter B first shows a caution screen about Hercules graphics; here the
mode is emulated and safe.  Start the viewer with  --display ega  or
--display cga  to see how it behaves on older adapters.
# PACKING LIST

  glystart       the maker (Program GLYFORGE, ver 1.00)
  glyviewr       this viewer (GLYVUE, ver 2.00)
  LOGO.BDL       the start-up picture of both programs
  GLYFINFO.COM   GLYHST.COM   GLYNAMES.COM     the maker's documents
  GLYTOUR.COM    PUTTUTR.COM  GETTUTR.COM  COLRTUTR.COM   the viewer's

  QB2V3CGA.AGI   QB3V3HRC.AGI                  modes 2 and 3
  QB9V300G.AGI   QB9V30G0.AGI                  mode 9, 25 rows
  QBPV300G.AGI   QBPV3080.AGI                  mode 9, 43 rows
  QBCV300G.AGI   QBCV3001.AGI                  mode 12, 30 rows
  QBSV300G.AGI   QBSV3004.AGI                  mode 12, 60 rows

The second file of each colour mode is the colour file of the second pass:
Bright Green, Bright Blue, Bright Cyan and Bright Magenta.
# CREDITS

The character shapes are those of the IBM PC's ROM fonts: the CGA 8 x 8,
EGA 8 x 14, VGA 8 x 16 and 9 x 16, and MDA 9 x 14 character sets, as
converted to TrueType in Debian's package fonts-pc.  They are rasterized
when GLYFORGE is built, pixel for pixel.

Microsoft, QuickBASIC and GW-BASIC are trademarks of Microsoft
Corporation.  Hercules is a trademark of Hercules Computer Technology.
IBM is a trademark of International Business Machines Corporation.

GLYFORGE for Linux uses SDL2 for its window and sound, chafa for pictures
in a terminal, FreeType for the fonts, libpng, nlohmann-json and fmt.
