GLYFORGE DOCUMENT
How to use the graphic image ASCII files
# LOADING A FILE INTO AN ARRAY

A file's body is the memory of an integer array.  Make an array of exactly
the right size, point DEF SEG at it, and BLOAD the file at its first
element.  For QB9V300G.AGI (mode 9, all 256 characters, one colour, 30
words per slot) that is 30 x 256 = 7680 words:

    DIM img%(7679)
    DEF SEG = VARSEG(img%(0))
    BLOAD "QB9V300G.AGI", VARPTR(img%(0))
    DEF SEG

The offset given to BLOAD overrides the address recorded in the file, so
the array may lie anywhere.  The words needed are

    slotWords x charCount x layers

with slotWords 11, 16, 30, 18, 63 or 33 for the modes 2, 3, 9, P, C and S
(the third character of the name).
# FINDING A CHARACTER

In a file of all 256 characters, slot s holds character s.  Otherwise the
slots run in ascending character value over the chosen ranges, with the
space (32) in its place between 31 and 33.  In layer k (0 for the first
colour) the image of slot s starts at element

    ((k * charCount) + s) * slotWords

So in QB9V300G.AGI the letter "A" (65) starts at img%(65 * 30).

PUT it with the top-left corner at any pixel:

    PUT (100, 57), img%(65 * 30), PSET      ' as stored
    PUT (109, 57), img%(66 * 30), PRESET    ' reverse video

PSET copies the image; PRESET copies its complement, so the character
stands dark on a light cell.  XOR (the default), OR and AND combine it with
what is on the screen.
# A COMPLETE PROGRAM: TEXT ANYWHERE

    ' Writes a message along a slope with characters from QB9V300G.AGI.
    DEFINT A-Z
    DIM img%(7679)
    SCREEN 9
    DEF SEG = VARSEG(img%(0))
    BLOAD "QB9V300G.AGI", VARPTR(img%(0))
    DEF SEG
    msg$ = "Characters at any pixel!"
    FOR i = 1 TO LEN(msg$)
      c = ASC(MID$(msg$, i, 1))
      x = 40 + 9 * i
      y = 60 + 3 * i
      PUT (x, y), img%(c * 30), PSET
    NEXT i
    LOCATE 25, 1: PRINT "Press any key.";
    SLEEP
    SCREEN 0: WIDTH 80, 25

Run it in the folder that holds the file.  In QB64 it runs unchanged, but
a compiled QB64 program starts in its executable's folder: make the
executable beside the file ("Output EXE to Source Folder" in the Run menu,
or  qb64pe -x PROGRAM.BAS -o FOLDER/PROGRAM ).
# THE SAME IN THE OTHER MODES

  File           Mode        DIM              Slot of character c
  QB2V3CGA.AGI   SCREEN 2    DIM img%(2815)   img%(c * 11)
  QB3V3HRC.AGI   SCREEN 3    DIM img%(4095)   img%(c * 16)
  QB9V300G.AGI   SCREEN 9    DIM img%(7679)   img%(c * 30)
  QBPV300G.AGI   SCREEN 9    DIM img%(4607)   img%(c * 18)
                 WIDTH 80, 43
  QBCV300G.AGI   SCREEN 12   DIM img%(16127)  img%(c * 63)
  QBSV300G.AGI   SCREEN 12   DIM img%(8447)   img%(c * 33)
                 WIDTH 80, 60

An image must lie wholly on the screen, or PUT stops with "Illegal
function call".  The cell sizes are 8 x 8, 9 x 14, 8 x 14, 8 x 8, 8 x 16
and 8 x 8 pixels: keep x + width - 1 and y + height - 1 on the screen.
# A SUBPROGRAM FOR WHOLE STRINGS

    DECLARE SUB PutText (x%, y%, t$, img%(), slotWords%)
    DEFINT A-Z
    DIM img%(7679)
    SCREEN 9
    DEF SEG = VARSEG(img%(0))
    BLOAD "QB9V300G.AGI", VARPTR(img%(0))
    DEF SEG
    PutText 4, 100, "Between the rows", img%(), 30
    PutText 4, 114, "and between the columns.", img%(), 30
    SLEEP
    SCREEN 0: WIDTH 80, 25
    END

    SUB PutText (x%, y%, t$, img%(), slotWords%)
      FOR i% = 1 TO LEN(t$)
        c% = ASC(MID$(t$, i%, 1))
        PUT (x% + 8 * (i% - 1), y%), img%(c% * slotWords%), PSET
      NEXT i%
    END SUB

The second line starts 14 pixels below the first, the height of a mode 9
cell: PSET replaces the whole cell, blank pixels too, so a line placed
closer would erase the lower part of the one above.
