GLYFORGE DOCUMENT
General information
# GLYFORGE: CHARACTERS AS GRAPHICS IMAGES

A QuickBASIC program in a graphics mode can PRINT only on the text grid:
every character sits in a fixed cell, in one colour, and nowhere else.
GLYFORGE lifts that limit. It draws each character you choose, in the screen
mode and colours you choose, captures the pixels of its cell with GET, and
saves all of them in one .AGI file ("ASCII Graphics Image") with BSAVE.

Your own program then loads the file with a single BLOAD into an integer
array, and can PUT any character at any pixel of the screen:

  - between text columns and between text rows,
  - in reverse video (PUT with PRESET),
  - along a slope or a wave, one pixel at a time,
  - in any colour, by choosing a colour layer or by PALETTE.

The files are exactly what QuickBASIC's own GET and BSAVE would have written,
so they work in QuickBASIC 4.x and in QB64 alike, but for SCREEN 3: QB64 has
no Hercules mode, so those files need QuickBASIC with MSHERC.COM.
# THE MAIN MENU

  CREATE AN .AGI FILE   pick a screen mode, character ranges and colours;
                        the maker names, draws, captures and writes the file.
  ANALYZE A FILENAME    choose a file from the list of QB??????.AGI files;
                        see what its name says it holds, and its images.
  DELETE AN .AGI FILE   review a file, then remove it with the <Del> key.
  GENERAL INFORMATION   this document.
  PAST/PRESENT/FUTURE   the history of the tool and the packing list.
  FILENAME ENCODATION   how a file's name records its contents.
  QUIT                  leave the program (it asks first).

Move the bar with the arrow keys, PgUp, PgDn, Home and End, and press
<Enter>; or press the first letter of an item.  <Esc> means QUIT.
# CREATING A FILE, STEP BY STEP

1. The mode grid.  Each row is a screen mode, each column a range of ASCII
   values.  Move with the arrow keys and press <Spacebar> to select or
   de-select a range on the current row.  The space (ASCII 32) is always
   included.  The bottom line shows the name the file is developing.
   Press <Enter> to accept the row you are on.

2. The colour grid (modes 9 and 12 only).  The heading tells how many
   colours fit in one file with your characters (a file holds at most
   32767 words).  Select up to that many with <Spacebar>; the panel on the
   right shows the colour under the cursor against all eight backgrounds.
   Modes 2 and 3 have one fixed colour.

3. Confirm with Y.  The maker switches to the graphics mode, draws every
   character in the top-left cell, captures it, and writes the file.
   It tells the size, and offers to show you the images.
# WHAT THE SIX MODES GIVE

  Mode  Screen              Cell     Words per image slot
  2     SCREEN 2            8 x 8    11   (CGA, EGA, VGA; one colour)
  3     SCREEN 3            9 x 14   16   (Hercules; one colour)
  9     SCREEN 9, 25 rows   8 x 14   30   (EGA, VGA; colours 1-15)
  P     SCREEN 9, 43 rows   8 x 8    18   (EGA, VGA; colours 1-15)
  C     SCREEN 12, 30 rows  8 x 16   63   (VGA; colours 1-15)
  S     SCREEN 12, 60 rows  8 x 8    33   (VGA; colours 1-15)

The letter is the third character of the file name.  Each image slot in
a file is that many 16-bit words long, whatever the size of the image in
it, so the image of slot s in colour layer k always starts at word

     ((k * charCount) + s) * slotWords

where charCount is the number of characters per colour.  The companion
program GLYVIEWR shows ready-made files of every mode; its tutorials show
how to use them in your own programs.
# ON LINUX

This version runs in a window, in a terminal (over SSH too) or headless.
Keys are those of a PC keyboard: the arrow keys, PgUp, PgDn, Home, End,
Ins, Del, F1 to F12, <Enter>, <Esc> and <Spacebar>.

Files are created in the folder you start the program in, with DOS names
(eight characters, a point, three).  Copy them to your QuickBASIC machine
or QB64 folder as they are: they are binary files, byte for byte.

Run  glystart --help  to see how to choose the display adapter, script the
keys, and take snapshots of the screen.
