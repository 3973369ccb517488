GLYFORGE DOCUMENT
Filename encodation
# A NAME THAT DESCRIBES ITS FILE

An image file has no header of its own: its name says everything needed to
load and use it.  Every name has twelve characters, QB??????.AGI:

  Position  1-2   "QB"
            3     the screen mode: 2, 3, 9, P, C or S
            4     ranges 1 to 5 as one base-32 digit (0-9, then A-V)
            5     ranges 6 and 7 as a digit 0 to 3
            6-8   the colours: CGA (mode 2), HRC (mode 3), or three
                  base-32 digits for colours 1-5, 6-10 and 11-15
            9-12  ".AGI"

  Mode letter  3rd character   Screen
  2            2               SCREEN 2
  3            3               SCREEN 3 (Hercules)
  9            9               SCREEN 9, 25 rows
  P            P               SCREEN 9, 43 rows (WIDTH 80, 43)
  C            C               SCREEN 12, 30 rows
  S            S               SCREEN 12, 60 rows (WIDTH 80, 60)
# THE RANGES

  Range  ASCII values  Digit  Bit value
  1        0 - 31        4       1
  2       33 - 127       4       2
  3      128 - 167       4       4
  4      168 - 175       4       8
  5      176 - 223       4      16
  6      224 - 235       5       1
  7      236 - 255       5       2

Add the bit values of the chosen ranges.  A base-32 digit shows 0 to 9 as
"0" to "9" and 10 to 31 as "A" to "V".  The space (32) belongs to no range:
it is in every file.

The values 0, 7, 9 to 13 and 28 to 31 would move the cursor, ring the bell
or clear the screen instead of printing; their images are blank, the same
as the space.
# THE COLOURS

  Position 6: colour 1 = 1, 2 = 2, 3 = 4, 4 = 8, 5 = 16
  Position 7: colour 6 = 1, 7 = 2, 8 = 4, 9 = 8, 10 = 16
  Position 8: colour 11 = 1, 12 = 2, 13 = 4, 14 = 8, 15 = 16

Each chosen colour is one layer of the file; layers come in ascending
colour number.  Mode 2 files are always CGA (colour 15, one layer), mode 3
files always HRC (colour 7, one layer).

  Colours  1 Blue      6 Brown          11 Bright Cyan
           2 Green     7 White          12 Bright Red
           3 Cyan      8 Gray           13 Bright Magenta
           4 Red       9 Bright Blue    14 Yellow
           5 Magenta  10 Bright Green   15 High-intensity White
# WORKED EXAMPLES

QB9V30G0.AGI   mode 9 (25 rows).  V = 31 = 1+2+4+8+16: ranges 1 to 5.
               3 = 1+2: ranges 6 and 7.  So all 256 characters.
               Colours 0, G, 0: G = 16 in position 7 is colour 10,
               Bright Green.  One layer.

QB92010G.AGI   mode 9.  2: range 2 only (33-127); 0: no range 6 or 7.
               Colours 1, 0, G: colour 1 (Blue) and colour 15.
               96 characters (95 and the space) in two layers.

QBCH2802.AGI   mode 12 (30 rows).  H = 17 = 1+16: ranges 1 and 5.
               2: range 7.  Colours 8, 0, 2: colour 4 (Red) and
               colour 12 (Bright Red).  101 characters, two layers.

QB200CGA.AGI   mode 2 with only the space: the smallest name there is.
# SIZES

  file size = 7 + 2 x slotWords x charCount x layers

  slotWords:  mode 2: 11   3: 16   9: 30   P: 18   C: 63   S: 33

The 7 bytes are the BSAVE header.  charCount counts the characters of the
chosen ranges plus one for the space.

  QB2V3CGA.AGI   7 + 2 x 11 x 256 x 1  =  5,639 bytes
  QB92010G.AGI   7 + 2 x 30 x 96 x 2   = 11,527 bytes
  QBCV30GG.AGI   mode C, all characters, colours 10 and 15:
                 7 + 2 x 63 x 256 x 2  = 64,519 bytes, the largest a
                 mode C file of all characters can be.

The body of a file never exceeds 65534 bytes, so it always fits one
integer array of at most 32767 elements.
