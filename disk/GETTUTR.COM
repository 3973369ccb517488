GLYFORGE DOCUMENT
How to create graphic image ASCII files
# WITH THE MAKER

Start  glystart  and choose CREATE AN .AGI FILE.

1. Mode and ranges.  The cursor starts on " 9, 25 ROWS" in the 33-127
   column.  Move with the arrow keys; <Spacebar> selects a range on the
   current row; <Enter> accepts.  The bottom line shows the developing
   name: QB920000.AGI with only 33-127 selected on that row.

2. Colours (modes 9 and 12).  The heading says how many fit; select them
   with <Spacebar> and press <Enter>.  The name is then fixed, for example
   QB9V30G0.AGI for all characters in Bright Green.

3. Answer Y to "Create file ... for sure?".  The maker reports the size
   ("15367-byte file QB9V30G0.AGI has been created.") and offers to show
   the images.

The file appears in the folder you started in.  ANALYZE A FILENAME shows
what any file holds; DELETE AN .AGI FILE removes one.
# WHAT THE MAKER DOES, IN QUICKBASIC

For each colour, for each chosen character, the maker prints the
character in the top-left text cell and GETs that cell into the next slot:
    DEFINT A-Z
    SCREEN 9                               ' 8 x 14 cells
    CONST slotWords = 30, nChars = 256
    DIM img%(slotWords * nChars - 1)
    COLOR 10
    FOR c = 0 TO 255
      ch = c
      SELECT CASE c
        CASE 0, 7, 9 TO 13, 28 TO 31: ch = 32   ' control codes: blank
      END SELECT
      LOCATE 1, 1: PRINT CHR$(ch)
      GET (0, 0)-(7, 13), img%(c * slotWords)
    NEXT c
    DEF SEG = VARSEG(img%(0))
    BSAVE "MYFONT.AGI", VARPTR(img%(0)), slotWords * nChars * 2
    DEF SEG
    SCREEN 0: WIDTH 80, 25
# THE IMAGE LAYOUT

GET stores a width word, a height word, then the pixel rows:

  SCREEN 2 and 3 (one bit per pixel):
     word 0 = width in pixels, word 1 = height,
     then each row in (width + 7) \ 8 bytes, leftmost pixel in the high bit.
  SCREEN 9 and 12 (four planes):
     word 0 = width, word 1 = height,
     then each row as plane 0, 1, 2 and 3, each (width + 7) \ 8 bytes;
     plane p holds bit p of every pixel's colour number.

So one 8 x 14 image of mode 9 takes 4 + 14 x 4 = 60 bytes (the two words
of its size, then 14 rows of four plane bytes), 30 words: the slot is full.
A mode 2 image (8 x 8) takes 6 words of its 11-word slot, a mode C image
(8 x 16) 34 of 63; the rest of each slot is zero.  Keep the slot sizes as
they are: every reader of .AGI files relies on them.
# MORE THAN ONE COLOUR

With two or more colours the maker repeats the capture once per colour,
in ascending colour number, each layer after the other:

    layer 0: every character in the lowest chosen colour,
    layer 1: every character in the next one, and so on.

A file's body is limited to 65534 bytes (one array of 32767 words), so
the number of colours is limited too:

    maxColours = 32767 \ (slotWords x charCount), at most 15.

  Mode   256 characters   96 characters (33-127 and the space)
  9      4                11
  P      7                15
  C      2                5
  S      3                10
