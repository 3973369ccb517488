#!/usr/bin/env python3
"""Writes disk/LOGO.BDL: the maker's start-up logo, 7 lines of 33 characters (the upper
block) then 5 lines of 54 (the lower block), CP437 bytes with no separators (501 bytes)."""
import pathlib
import sys

GLYPH = ["▄███▄", "██▒██", "█████", "██▒██", "██░██"]  # a magnified "A"
PANEL = ["▀" * 11, "   ASCII   ", "  GRAPHICS ", "   IMAGES  ", "  for GET  ", "  and PUT  ",
         "▄" * 11]
UPPER = (["╔═══════════╗ ░▒▓█" + PANEL[0] + "█▓▒░"]
         + ["║ ░░" + g + "░░ ║" + ("»" if i == 2 else " ") + "░▒▓█" + PANEL[i + 1] + "█▓▒░"
            for i, g in enumerate(GLYPH)]
         + ["╚═══════════╝ ░▒▓█" + PANEL[6] + "█▓▒░"])

LETTERS = {
    "G": [" ███ ", "█    ", "█ ███", "█   █", " ███ "],
    "L": ["█    ", "█    ", "█    ", "█    ", "█████"],
    "Y": ["█   █", " █ █ ", "  █  ", "  █  ", "  █  "],
    "F": ["█████", "█    ", "████ ", "█    ", "█    "],
    "O": [" ███ ", "█   █", "█   █", "█   █", " ███ "],
    "R": ["████ ", "█   █", "████ ", "█  █ ", "█   █"],
    "E": ["█████", "█    ", "████ ", "█    ", "█████"],
}


def lower_block():
    lines = []
    for row in range(5):
        glyph = [LETTERS[c][row] for c in "GLYFORGE"]
        word = " ".join(glyph[:3]) + "  " + " ".join(glyph[3:])  # 48 characters
        lines.append("▓▒░" + word + "░▒▓")
    return lines


def main():
    lower = lower_block()
    assert all(len(line) == 33 for line in UPPER), [len(line) for line in UPPER]
    assert all(len(line) == 54 for line in lower), [len(line) for line in lower]
    data = "".join(UPPER + lower).encode("cp437")
    assert len(data) == 501 and all(b >= 32 and b != 127 for b in data)
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "disk/LOGO.BDL")
    out.write_bytes(data)


if __name__ == "__main__":
    main()
