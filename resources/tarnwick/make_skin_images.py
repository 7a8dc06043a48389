#!/usr/bin/env python3
"""Draws the recovery wizard's pictures and writes the skin data module that carries them.

Writes resources/tarnwick/TXVQYSkinData.form: the images box "ImagesBox" with the group
pictures of the found files ("simage", "svideo", "saudio" small, "image", "video", "audio"
large), the header's "tile" and "top", the "arrow", the welcome page's "start" and the
"smiley"; and the boxes "SmallExtImagesBox" and "LargeExtImagesBox" with the sort arrows
"ascend" and "descend" (per-extension pictures are left out: each extension shows its
group's picture).

Only the standard library and the drawing helpers of resources/ui/make_message_images.py are
used; the output is the same on every run. Run it after changing the artwork and commit what
it writes.
"""

import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "ui"))
from make_message_images import capsule, disc, hex_lines, rounded, rounded_square, triangle, union, SAMPLES  # noqa: E402
import struct  # noqa: E402
import zlib  # noqa: E402


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def render(layers, width, height, unit):
    """Straight-alpha RGBA rows of width x height pixels; shapes are in units of `unit` pixels."""
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / unit
                    y = (py + (sy + 0.5) / SAMPLES) / unit
                    colour = None
                    for shape, rgb in layers:
                        if shape(x, y):
                            colour = rgb
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = SAMPLES * SAMPLES
            row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n))) if a else bytes(4)
        rows.append(bytes(row))
    return rows


def png(rows, width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# ---- The artwork, in a 16-unit square unless said otherwise ----------------------------

TEAL, DARK, LIGHT, WHITE = (24, 128, 120), (16, 84, 80), (120, 196, 188), (255, 255, 255)
SKY, HILL, SUN = (96, 160, 220), (60, 140, 70), (245, 200, 60)

PHOTO = [(rounded_square(1, 15, 1.5), DARK), (rect(2, 3, 14, 13), SKY), (disc(11, 6, 1.6), SUN),
         (triangle(2, 13, 7, 6.5, 12, 13), HILL)]
FILM = [(rounded_square(1, 15, 1.5), DARK), (rect(4, 3, 12, 13), LIGHT),
        (union(*[rect(1.8, y, 3, y + 1.2) for y in (3, 6, 9, 12)], *[rect(13, y, 14.2, y + 1.2) for y in (3, 6, 9, 12)]), WHITE),
        (triangle(6.5, 5.5, 6.5, 10.5, 10.5, 8), DARK)]
NOTE = [(rounded_square(1, 15, 1.5), DARK), (union(disc(6, 11.5, 2), capsule(7.6, 11.5, 7.6, 3.5, 0.7),
                                                   capsule(7.6, 3.5, 12, 5, 0.8)), WHITE)]
ARROW = [(triangle(4, 2, 13, 8, 4, 14), TEAL)]
ASCEND = [(triangle(1, 6, 7, 6, 4, 2), DARK)]
DESCEND = [(triangle(1, 2, 7, 2, 4, 6), DARK)]
SMILEY = [(disc(8, 8, 7.5), SUN), (union(disc(5.5, 6, 1), disc(10.5, 6, 1)), DARK),
          (lambda x, y: 3.5 < ((x - 8) ** 2 + (y - 8) ** 2) ** 0.5 < 4.6 and y > 9, DARK)]
# The header: a teal band with a lighter wave (tile, 404 x 60), and its end (top, 160 x 60).
TILE = [(rect(0, 0, 404, 60), TEAL), (lambda x, y: y > 44 + 4 * ((x % 101) / 101.0), DARK)]
TOP = [(rect(0, 0, 160, 60), TEAL), (lambda x, y: y > 44 + 4 * ((x % 101) / 101.0), DARK),
       (disc(120, 30, 22), LIGHT), (disc(120, 30, 16), TEAL), (rect(128, 10, 146, 24), SUN)]
# The welcome page's picture, 400 x 200.
START = [(rounded(0, 0, 400, 200, 16), LIGHT),
         (rounded_square(30, 170, 14), DARK), (rect(40, 40, 160, 160), SKY), (disc(130, 70, 14), SUN),
         (triangle(40, 160, 95, 90, 150, 160), HILL), (rect(200, 60, 370, 80), TEAL), (rect(200, 100, 330, 115), TEAL),
         (rect(200, 130, 350, 145), TEAL)]


def item(name, layers, width, height, unit):
    image = png(render(layers, width, height, unit), width, height)
    return ("      item\n"
            f"        Name = '{name}'\n"
            "        Data.DataClass = 'TPngImage'\n"
            f"        Data.Size = {len(image)}\n"
            f"        Data.Width = {width}\n"
            f"        Data.Height = {height}\n"
            f"        Data.Data = {{{hex_lines(image, 10)}}}\n"
            "      end")


def images_box(name, items):
    return (f"  object {name}: TXImagesBox\n"
            "    Images = <\n" + "\n".join(items) + ">\n"
            "  end\n")


def data_module():
    images = [item("simage", PHOTO, 22, 16, 1), item("svideo", FILM, 22, 16, 1), item("saudio", NOTE, 22, 16, 1),
              item("image", PHOTO, 72, 72, 4.5), item("video", FILM, 72, 72, 4.5), item("audio", NOTE, 72, 72, 4.5),
              item("tile", TILE, 404, 60, 1), item("top", TOP, 160, 60, 1), item("arrow", ARROW, 16, 16, 1),
              item("start", START, 400, 200, 1), item("smiley", SMILEY, 64, 64, 4)]
    arrows = [item("ascend", ASCEND, 8, 8, 1), item("descend", DESCEND, 8, 8, 1)]
    return ("object VQYSkinData: TXVQYSkinData\n"
            "  OnCreate = DataModuleCreate\n"
            + images_box("ImagesBox", images) + images_box("SmallExtImagesBox", arrows)
            + images_box("LargeExtImagesBox", arrows)
            + "end\n")


def main():
    (HERE / "TXVQYSkinData.form").write_text(data_module(), encoding="ascii")


if __name__ == "__main__":
    main()
