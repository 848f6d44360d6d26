#!/usr/bin/env python3
"""Draws the binary resources of VORODID.rc: the toolbar bitmap, the icons, the
arrow bitmaps and the ZaroreDaz cell pointers. Standard library only; the files are
written next to this script in images/ and are committed with it.

    python3 resources/make_images.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")

# 16-colour palette; one letter per colour in the pictures below. Light grey is the
# toolbar background, which the common controls map to the button face.
PALETTE = [
    ("k", (0, 0, 0)),
    ("R", (128, 0, 0)),
    ("n", (0, 128, 0)),
    ("Y", (128, 128, 0)),
    ("B", (0, 0, 128)),
    ("P", (128, 0, 128)),
    ("C", (0, 128, 128)),
    (".", (192, 192, 192)),
    ("g", (128, 128, 128)),
    ("r", (255, 0, 0)),
    ("G", (0, 255, 0)),
    ("y", (255, 255, 0)),
    ("b", (0, 0, 255)),
    ("m", (255, 0, 255)),
    ("c", (0, 255, 255)),
    ("w", (255, 255, 255)),
]
INDEX = {ch: i for i, (ch, _) in enumerate(PALETTE)}
TRANSPARENT = " "  # icons only


class Canvas:
    """A picture of palette letters, drawn on with a few primitives."""

    def __init__(self, w, h, fill="."):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    @classmethod
    def from_rows(cls, rows, w, h):
        assert len(rows) == h, "%d rows instead of %d" % (len(rows), h)
        c = cls(w, h)
        for y, row in enumerate(rows):
            assert len(row) == w, "row %d is %d wide: %r" % (y, len(row), row)
            for x, ch in enumerate(row):
                assert ch in INDEX or ch == TRANSPARENT, ch
                c.px[y][x] = ch
        return c

    def set(self, x, y, ch):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = ch

    def rect(self, x0, y0, x1, y1, ch):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, ch)

    def frame(self, x0, y0, x1, y1, ch):
        for x in range(x0, x1 + 1):
            self.set(x, y0, ch)
            self.set(x, y1, ch)
        for y in range(y0, y1 + 1):
            self.set(x0, y, ch)
            self.set(x1, y, ch)

    def line(self, x0, y0, x1, y1, ch):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, ch)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if other.px[y][x] != TRANSPARENT:
                    self.set(ox + x, oy + y, other.px[y][x])


# ---------------------------------------------------------------- toolbar images
# 16 x 15 each, in the order of the toolbar's image indexes.

def img(rows):
    return Canvas.from_rows(rows, 16, 15)


NEW = img([
    "................",
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwwwwwwkwk....",
    "..kwwwwwwkkkk...",
    "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...",
    "..kkkkkkkkkkk...",
    "................",
])

OPEN = img([
    "................",
    "................",
    "..kkkk..........",
    ".kyyyyk.........",
    "kkkkkkkkkkkk....",
    "kYYYYYYYYYYk....",
    "kYYkkkkkkkkkkkk.",
    "kYYkyyyyyyyyyyk.",
    "kYkyyyyyyyyyyk..",
    "kYkyyyyyyyyyyk..",
    "kkyyyyyyyyyyk...",
    "kkyyyyyyyyyyk...",
    "kkkkkkkkkkkk....",
    "................",
    "................",
])

SAVE = img([
    "................",
    ".kkkkkkkkkkkkk..",
    ".kBkwwwwwwwkBk..",
    ".kBkwwwwwwwkBk..",
    ".kBkwwwwwwwkBk..",
    ".kBkwwwwwwwkBk..",
    ".kBBkkkkkkkBBk..",
    ".kBBBBBBBBBBBk..",
    ".kBBkkkkkkkBBk..",
    ".kBBkgggkwkBBk..",
    ".kBBkgggkwkBBk..",
    ".kBBkgggkwkBBk..",
    ".kkkkkkkkkkkkk..",
    "................",
    "................",
])

CUT = img([
    "................",
    "....k.....k.....",
    "....k.....k.....",
    "....kk...kk.....",
    ".....k...k......",
    ".....kk.kk......",
    "......kkk.......",
    ".......k........",
    "......bkb.......",
    "....bbb.bbb.....",
    "...b..b.b..b....",
    "...b..b.b..b....",
    "...b..b.b..b....",
    "....bb...bb.....",
    "................",
])

COPY = img([
    "................",
    ".kkkkkkkk.......",
    ".kwwwwwwk.......",
    ".kwkkkkwk.......",
    ".kwwwwwwk.......",
    ".kwkkkkkkkkkkk..",
    ".kwwwwkwwwwwwk..",
    ".kwkkkkwkkkkwk..",
    ".kwwwwkwwwwwwk..",
    ".kkkkkkwkkkkwk..",
    "......kwwwwwwk..",
    "......kwkkkkwk..",
    "......kwwwwwwk..",
    "......kkkkkkkk..",
    "................",
])

PASTE = img([
    "................",
    ".....kkkkk......",
    "..kkkkwwwkkkk...",
    "..kYYkkkkkYYk...",
    "..kYYYYYYYYYk...",
    "..kYYkkkkkkkkk..",
    "..kYYkwwwwwwwk..",
    "..kYYkwkkkkkwk..",
    "..kYYkwwwwwwwk..",
    "..kYYkwkkkkkwk..",
    "..kYYkwwwwwwwk..",
    "..kYYkwkkkkkwk..",
    "..kkkkwwwwwwwk..",
    ".....kkkkkkkkk..",
    "................",
])

FIND = img([
    "................",
    "...kkkkkk.......",
    "..kwwcccck......",
    ".kwccccccck.....",
    ".kcccccccck.....",
    ".kcccccccck.....",
    ".kcccccccck.....",
    ".kcccccccck.....",
    "..kcccccck......",
    "...kkkkkkkk.....",
    ".........kkk....",
    "..........kkk...",
    "...........kkk..",
    "............kkk.",
    ".............kk.",
])

REPLACE = img([
    "................",
    ".kkkk...........",
    "kwcck...........",
    "kcccck..........",
    "kcccck..........",
    ".kkkkkk.........",
    ".....kk.........",
    "......kk....kk..",
    "...........kryk.",
    "..........kyyk..",
    ".........kyyk...",
    "........kyyk....",
    ".......kyyk.....",
    "......kkkk......",
    "......kk........",
])

# A floor plan: walls drawn as thick black lines, left open at the lower right.
WALLS = img([
    "................",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kkkkkkkkkkkkkk.",
    ".kk.....kk..kkk.",
    ".kk.....kk...kk.",
    ".kk.....kk...kk.",
    ".kk..........kk.",
    ".kk..........kk.",
    ".kk.....kk......",
    ".kk.....kk......",
    ".kkkkkkkkk......",
    ".kkkkkkkkk......",
    "................",
    "................",
])

# A closed box of walls with the drag handle at its lower right corner.
BOXES = img([
    "................",
    "................",
    ".kkkkkkkkkkkk...",
    ".kkkkkkkkkkkk...",
    ".kk........kk...",
    ".kk........kk...",
    ".kk........kk...",
    ".kk........kk...",
    ".kk........kk...",
    ".kkkkkkkkkkkk...",
    ".kkkkkkkkkkkk...",
    "............rr..",
    "............rrr.",
    ".............rr.",
    "................",
])

# A duct run with an elbow and a junction.
DUCTS = img([
    "................",
    "................",
    "BBBBBBBBBBBB....",
    "cccccccccccB....",
    "cccccccccccB....",
    "BBBBBBBBBccB....",
    ".........BccB...",
    "........kkkkkk..",
    "........kwwwwk..",
    "........kwwwwk..",
    "........kkkkkk..",
    ".........BccB...",
    ".........BccB...",
    ".........BccB...",
    ".........BccB...",
])

# A control node, its link and the arrow into the sensed icon.
LINKS = img([
    "................",
    ".rrrrr..........",
    ".rwwwr..........",
    ".rwwwrrrrrrrr...",
    ".rwwwr......r...",
    ".rrrrr......r...",
    "............r...",
    "............r...",
    "............r...",
    "..........rrrrr.",
    "...........rrr..",
    "............r...",
    "..........kkkkk.",
    "..........kgggk.",
    "..........kkkkk.",
])

# Deletion by region: a traced outline with a red cross.
AREA_DELETE = img([
    "................",
    "...k.k.k.k......",
    "..k.......k.....",
    ".k.........k.k..",
    "k...r....r....k.",
    ".k...r..r......k",
    "k.....rr......k.",
    ".k....rr.......k",
    "k....r..r.....k.",
    ".k..r....r.....k",
    "..k...........k.",
    "...k.k.k.k.k.k..",
    "................",
    "................",
    "................",
])

# Deletion by box: a dotted rectangle with a red cross.
BOX_DELETE = img([
    "................",
    "................",
    ".k.k.k.k.k.k.k..",
    "................",
    ".k...r....r..k..",
    "......r..r......",
    ".k.....rr....k..",
    ".......rr.......",
    ".k....r..r...k..",
    ".....r....r.....",
    ".k...........k..",
    "................",
    ".k.k.k.k.k.k.k..",
    "................",
    "................",
])

LEVEL_UP = img([
    "................",
    ".......nn.......",
    "......nnnn......",
    ".....nnnnnn.....",
    "....nnnnnnnn....",
    ".......nn.......",
    "gggggggnnggggggg",
    "kkkkkkknnkkkkkkk",
    ".......nn.......",
    "................",
    "gggggggggggggggg",
    "kkkkkkkkkkkkkkkk",
    "................",
    "gggggggggggggggg",
    "kkkkkkkkkkkkkkkk",
])

LEVEL_DOWN = img([
    "gggggggggggggggg",
    "kkkkkkkkkkkkkkkk",
    "................",
    "gggggggggggggggg",
    "kkkkkkkkkkkkkkkk",
    "................",
    ".......nn.......",
    "gggggggnnggggggg",
    "kkkkkkknnkkkkkkk",
    ".......nn.......",
    "....nnnnnnnn....",
    ".....nnnnnn.....",
    "......nnnn......",
    ".......nn.......",
    "................",
])


def zoom(sign):
    c = img([
        "................",
        "...kkkkkk.......",
        "..kwwwwwwk......",
        ".kwwwwwwwwk.....",
        ".kwwwwwwwwk.....",
        ".kwwwwwwwwk.....",
        ".kwwwwwwwwk.....",
        ".kwwwwwwwwk.....",
        "..kwwwwwwk......",
        "...kkkkkkkk.....",
        ".........kkk....",
        "..........kkk...",
        "...........kkk..",
        "............kkk.",
        ".............kk.",
    ])
    if sign > 0:
        c.rect(5, 3, 6, 8, "k")
        c.rect(3, 5, 8, 6, "k")
    else:
        c.rect(3, 5, 8, 6, "k")
    return c


# Image index -> picture; the toolbar table gives each button its index.
TOOLBAR = [
    NEW,          # 0  button 1   New Project
    OPEN,         # 1  button 2   Open Project
    SAVE,         # 2  button 3   Save Project
    CUT,          # 3  button 4   Cut
    COPY,         # 4  button 5   Copy
    PASTE,        # 5  button 6   Paste
    FIND,         # 6  button 44  Find
    REPLACE,      # 7  button 45  Find and Replace
    WALLS,        # 8  button 8   Draw Walls
    BOXES,        # 9  button 9   Draw Boxes
    DUCTS,        # 10 button 10  Draw Ducts
    LINKS,        # 11 button 11  Draw Controls
    AREA_DELETE,  # 12 button 13  Area Delete
    BOX_DELETE,   # 13 button 12  Box Delete
    LEVEL_UP,     # 14 button 14  Move up one level
    LEVEL_DOWN,   # 15 button 15  Move down one level
    zoom(-1),     # 16 button 43  smaller cells
    zoom(+1),     # 17 button 42  larger cells
]


# ---------------------------------------------------------------- file writers

def pack_4bpp_rows(canvas, transparent_as=0):
    """Bottom-up rows of 4-bit palette indexes, each padded to 4 bytes."""
    rows = []
    for y in range(canvas.h - 1, -1, -1):
        nibbles = [INDEX.get(ch, transparent_as) for ch in canvas.px[y]]
        if len(nibbles) % 2:
            nibbles.append(0)
        row = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, len(nibbles), 2))
        row += b"\0" * (-len(row) % 4)
        rows.append(row)
    return b"".join(rows)


def pack_mask(w, h, bit):
    """Bottom-up 1-bit rows, padded to 4 bytes; bit(x, y) gives each pixel."""
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray((w + 7) // 8)
        for x in range(w):
            if bit(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        row += b"\0" * (-len(row) % 4)
        rows.append(bytes(row))
    return b"".join(rows)


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in PALETTE)


def bmp_bytes(canvas):
    pixels = pack_4bpp_rows(canvas)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    offset = 14 + len(info) + 64
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + palette_bytes() + pixels


def icon_image(canvas):
    """One 16-colour icon image: header, palette, colour bits, transparency mask."""
    xor = pack_4bpp_rows(canvas)
    andm = pack_mask(canvas.w, canvas.h, lambda x, y: canvas.px[y][x] == TRANSPARENT)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h * 2, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 0)
    return info + palette_bytes() + xor + andm


def ico_bytes(canvases):
    images = [icon_image(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for c, data in zip(canvases, images):
        out += struct.pack("<BBBBHHII", c.w % 256, c.h % 256, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def cur_bytes(size, hot, cells):
    """A monochrome cursor; cells maps (x, y) to 'invert', 'black' or 'white'."""
    w = h = size
    xor = pack_mask(w, h, lambda x, y: cells.get((x, y)) in ("invert", "white"))
    andm = pack_mask(w, h, lambda x, y: cells.get((x, y), "clear") in ("invert", "clear"))
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 0)
    pal = struct.pack("<BBBBBBBB", 0, 0, 0, 0, 255, 255, 255, 0)
    data = info + pal + xor + andm
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", w, h, 0, 0, hot[0], hot[1], len(data), 6 + 16)
    return head + entry + data


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- pictures

def toolbar_strip():
    strip = Canvas(16 * len(TOOLBAR), 15)
    for i, c in enumerate(TOOLBAR):
        strip.paste(c, 16 * i, 0)
    return strip


def program_icon(size):
    """A house with air coming in through one wall and leaving through the other."""
    c = Canvas(size, size, TRANSPARENT)
    s = size / 32.0

    def p(v):
        return int(round(v * s))

    # roof
    top, eave = p(2), p(12)
    for y in range(top, eave + 1):
        half = (y - top) * (p(29) - p(3)) // (2 * max(1, eave - top))
        c.rect(p(16) - half, y, p(16) + half - 1, y, "R")
    # walls and the floor between the two storeys
    c.rect(p(5), eave + 1, p(26), p(29), "w")
    c.frame(p(5), eave + 1, p(26), p(29), "k")
    c.rect(p(5), p(21), p(26), p(21), "k")
    # openings in the side walls
    c.rect(p(5), p(15), p(5), p(17), "w")
    c.rect(p(26), p(24), p(26), p(26), "w")
    # air in (blue) and out (red)
    y = p(16)
    c.rect(0, y, p(11), y, "b")
    for d in range(1, p(3) + 1):
        c.set(p(11) - d, y - d, "b")
        c.set(p(11) - d, y + d, "b")
    y = p(25)
    c.rect(p(20), y, size - 1, y, "r")
    for d in range(1, p(3) + 1):
        c.set(size - 1 - d, y - d, "r")
        c.set(size - 1 - d, y + d, "r")
    return c


def opening_icon(large):
    """A wall seen from the front, with a small or a large opening and two-way flow."""
    c = Canvas(32, 32, TRANSPARENT)
    c.rect(2, 3, 29, 29, "g")
    for y in range(5, 29, 4):  # brick courses
        c.rect(2, y, 29, y, ".")
    c.frame(2, 3, 29, 29, "k")
    if large:
        x0, y0, x1, y1 = 9, 7, 22, 29
    else:
        x0, y0, x1, y1 = 10, 10, 21, 21
    c.rect(x0, y0, x1, y1, "w")
    c.frame(x0, y0, x1, y1, "k")
    mid = (y0 + y1) // 2
    for y, ch, right in ((mid - 2, "b", True), (mid + 2, "r", False)):
        c.rect(x0 + 2, y, x1 - 2, y, ch)
        tip = x1 - 2 if right else x0 + 2
        step = -1 if right else 1
        for d in range(1, 3):
            c.set(tip + step * d, y - d, ch)
            c.set(tip + step * d, y + d, ch)
    return c


def arrow(size, direction, background):
    """A thick arrow pointing up, down, left or right."""
    c = Canvas(size, size, background)
    n = size
    shaft = max(1, n // 8)
    head = n * 3 // 8
    mid = n // 2
    cells = set()
    # arrow pointing up, turned below
    for y in range(n // 8 + head, n - n // 8):
        for x in range(mid - shaft, mid + shaft):
            cells.add((x, y))
    for k in range(head):
        y = n // 8 + k
        for x in range(mid - k - 1, mid + k + 1):
            cells.add((x, y))
    for x, y in cells:
        if direction == "up":
            c.set(x, y, "k")
        elif direction == "down":
            c.set(x, n - 1 - y, "k")
        elif direction == "left":
            c.set(y, x, "k")
        else:
            c.set(n - 1 - y, x, "k")
    return c


CELL_SIZES = (1, 2, 3, 4, 5, 8, 16)
CELL_ORIGIN = 8  # hot spot: the top-left pixel of the cell under the pointer


def cell_pointer(n):
    """A frame just outside an n x n cell, with cross hairs pointing at it."""
    o = CELL_ORIGIN
    cells = {}
    for x in range(o - 1, o + n + 1):
        cells[(x, o - 1)] = "invert"
        cells[(x, o + n)] = "invert"
    for y in range(o - 1, o + n + 1):
        cells[(o - 1, y)] = "invert"
        cells[(o + n, y)] = "invert"
    mid = o + (n - 1) // 2
    for d in range(3, 8):
        cells[(mid, o - d)] = "invert"
        cells[(mid, o + n - 1 + d)] = "invert"
        cells[(o - d, mid)] = "invert"
        cells[(o + n - 1 + d, mid)] = "invert"
    return cells


def main():
    os.makedirs(OUT, exist_ok=True)
    write("toolbar.bmp", bmp_bytes(toolbar_strip()))
    write("VOZORAR2.ico", ico_bytes([program_icon(32), program_icon(16)]))
    write("opening_small.ico", ico_bytes([opening_icon(False)]))
    write("opening_large.ico", ico_bytes([opening_icon(True)]))
    for d in ("up", "down", "left", "right"):
        write("arrow_%s.ico" % d, ico_bytes([arrow(32, d, TRANSPARENT), arrow(16, d, TRANSPARENT)]))
        write("arrow_%s.bmp" % d, bmp_bytes(arrow(16, d, ".")))
    for n in CELL_SIZES:
        write("cell%d.cur" % n, cur_bytes(32, (CELL_ORIGIN, CELL_ORIGIN), cell_pointer(n)))


if __name__ == "__main__":
    main()
