GLYFORGE DOCUMENT
How to create color graphic image ASCII files
# COLOUR IN A FILE

In SCREEN 9 and 12 every pixel holds a colour number (attribute) 0 to 15.
An image file stores its characters in the colour chosen when it was made:
the foreground pixels carry that number, the background pixels 0.

There are two ways to show characters in other colours:

  1. Make a file with several colour layers (up to 15, as many as fit)
     and PUT the image from the layer you want.
  2. Keep one layer and change what its colour number looks like with
     PALETTE.  Every pixel of that number on the screen changes at once.

SCREEN 2 has only two attributes, 0 and 1: a mode 2 file (CGA) draws its
characters in attribute 1, which PALETTE can re-map on EGA and VGA.
# SEVERAL LAYERS

Choose colours 10 and 15 for all characters in mode 9: the file is
QB9V30GG.AGI, 2 layers of 256 slots of 30 words.  Layer 0 is colour 10
(the lower number), layer 1 colour 15.

    DEFINT A-Z
    DIM img%(30 * 256 * 2 - 1)
    SCREEN 9
    DEF SEG = VARSEG(img%(0))
    BLOAD "QB9V30GG.AGI", VARPTR(img%(0))
    DEF SEG
    FOR layer = 0 TO 1
      FOR c = 65 TO 90                   ' A to Z; all 256 characters,
        w = (layer * 256 + c) * 30       ' so the slot is the code c
        PUT (8 * (c - 64), 40 + 20 * layer), img%(w), PSET
      NEXT c
    NEXT layer
    SLEEP
    SCREEN 0: WIDTH 80, 25
# PALETTE IN SCREEN 9

In SCREEN 9, PALETTE attribute, colour maps an attribute to one of 64 EGA
colours (six bits: 1 blue, 2 green, 4 red at two thirds of full strength,
hex AA; 8, 16, 32 the same at one third, hex 55; a channel is the sum of
its two bits).  A file made in colour 15 shows in any colour:

    DEFINT A-Z
    DIM img%(7679)
    SCREEN 9
    DEF SEG = VARSEG(img%(0))
    BLOAD "QB9V300G.AGI", VARPTR(img%(0))
    DEF SEG
    FOR c = 65 TO 90
      PUT (8 * (c - 64), 100), img%(c * 30), PSET
    NEXT c
    PALETTE 15, 2 + 8 + 16 + 32              ' bright green, #55FF55
    SLEEP
    PALETTE                                  ' back to the defaults
    SCREEN 0: WIDTH 80, 25

That is 2 + 16 for full green, with 8 and 32 for a third of blue and red:
58, the colour attribute 10 has by default.  2 + 16 alone is pure green,
#00FF00, which is none of the 16 standard colours.
# PALETTE IN SCREEN 12 AND SCREEN 2

In SCREEN 12 a colour value is 65536 * blue + 256 * green + red, each part
0 to 63:

    PALETTE 15, 65536& * 0 + 256& * 40 + 63  ' orange
    PALETTE 0, 256& * 21                     ' a dark green background

In SCREEN 2, on EGA or VGA, PALETTE maps attribute 0 or 1 to one of the 16
standard colours:

    SCREEN 2
    PALETTE 0, 1                             ' blue background
    PALETTE 1, 10                            ' bright green characters

The viewer's demonstration of mode 2 does exactly this, and in modes 9
and 12 it draws the whole screen a second time from a colour file.
# REVERSE VIDEO AND THE BACKGROUND

PUT with PRESET draws the complement of every pixel: in SCREEN 9 and 12
colour number c becomes 15 - c, so a colour-15 character on 0 comes out
as colour 0 on a colour-15 cell.  With PALETTE you decide what those two
numbers look like.

COLOR in SCREEN 9 takes a background colour too:  COLOR 13, 1  draws
text in attribute 13 and makes attribute 0, the background, EGA colour 1
(blue) - at once, for everything already on the screen.
