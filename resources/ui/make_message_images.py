#!/usr/bin/env python3
"""Draws the stock message images and writes the built-in data module that carries them.

Writes resources/ui/TxmkWinData.form: four images boxes (information, question, error,
warning) whose item "64" holds a 64 x 64 PNG with alpha drawn here, and whose items "48",
"32" and "16" are empty placeholders of those sizes (the library resamples them from the
64-pixel image at start-up). Also writes resources/tests/MAINICON.ico, the program icon the
tests embed (16, 32 and 48 pixels, PNG entries).

Only the standard library is used; the output is the same on every run. Run it from any
folder after changing the artwork and commit what it writes.
"""

import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SAMPLES = 4  # per axis and pixel: 16 coverage samples smooth every edge


# ---- Shapes: each answers whether a point (in 64-pixel units) lies inside ----------------

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def capsule(ax, ay, bx, by, half_width):
    """A segment with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= half_width * half_width
    return inside


def arc(cx, cy, r, half_width, from_deg, to_deg):
    """A ring segment between two angles, counted counter-clockwise with y pointing up."""
    def inside(x, y):
        distance = math.hypot(x - cx, y - cy)
        if abs(distance - r) > half_width:
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx))
        return from_deg <= angle <= to_deg
    return inside


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        s1, s2, s3 = side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


def rounded(left, top, right, bottom, r):
    def inside(x, y):
        cx, cy = min(max(x, left + r), right - r), min(max(y, top + r), bottom - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rounded_square(low, high, r):
    return rounded(low, low, high, high, r)


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


# ---- Rendering -------------------------------------------------------------------------

def render(layers, size):
    """Straight-alpha RGBA rows; layers are (shape, (r, g, b)) painted in order."""
    scale = 64.0 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0  # premultiplied
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) * scale
                    y = (py + (sy + 0.5) / SAMPLES) * scale
                    colour = None
                    for shape, rgb in layers:
                        if shape(x, y):
                            colour = rgb
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            n = SAMPLES * SAMPLES
            if a:
                row += bytes((round(r / a), round(g / a), round(b / a), round(255 * a / n)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def png(rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# ---- The artwork -----------------------------------------------------------------------

WHITE = (255, 255, 255)


def badge(rim, face, mark):
    """A round badge: a darker rim, the face, and a white mark."""
    return [(disc(32, 32, 30), rim), (disc(32, 32, 28.5), face), (mark, WHITE)]


INFORMATION = badge((22, 84, 170), (46, 116, 214),
                    union(disc(32, 18, 4.5), capsule(32, 28, 32, 48, 4)))
QUESTION = badge((84, 60, 160), (112, 86, 196),
                 union(arc(32, 23, 9.5, 3.5, -60, 180), capsule(36.75, 31.2, 32, 36, 3.5),
                       capsule(32, 36, 32, 39, 3.5), disc(32, 48.5, 4)))
ERROR = badge((168, 36, 36), (214, 60, 56),
              union(capsule(23, 23, 41, 41, 4), capsule(41, 23, 23, 41, 4)))
WARNING = [(triangle(32, 3, 62, 58, 2, 58), (190, 128, 10)),
           (triangle(32, 7.5, 58.5, 56, 5.5, 56), (245, 184, 40)),
           (union(capsule(32, 22, 32, 38, 4), disc(32, 47.5, 4)), (40, 40, 40))]
PROGRAM = [(rounded_square(4, 60, 8), (24, 128, 120)), (disc(32, 32, 14), WHITE), (disc(32, 32, 7), (24, 128, 120))]


# ---- Output ----------------------------------------------------------------------------

def hex_lines(data, indent):
    return "".join("\n" + " " * indent + data[i:i + 32].hex().upper() for i in range(0, len(data), 32))


def images_box(name, layers):
    image = png(render(layers, 64), 64)
    items = [
        "      item\n"
        "        Name = '64'\n"
        "        Data.DataClass = 'TPngImage'\n"
        f"        Data.Size = {len(image)}\n"
        "        Data.Width = 64\n"
        "        Data.Height = 64\n"
        f"        Data.Data = {{{hex_lines(image, 10)}}}\n"
        "      end"]
    for size in (48, 32, 16):
        items.append("      item\n"
                     f"        Name = '{size}'\n"
                     f"        Data.Width = {size}\n"
                     f"        Data.Height = {size}\n"
                     "      end")
    return (f"  object {name}: TXImagesBox\n"
            "    Images = <\n" + "\n".join(items) + ">\n"
            "  end\n")


def data_module():
    boxes = [("InfoImages", INFORMATION), ("QuestionImages", QUESTION), ("ErrorImages", ERROR),
             ("WarningImages", WARNING)]
    return ("object xmkWinData: TxmkWinData\n"
            "  OnCreate = DataModuleCreate\n"
            + "".join(images_box(name, layers) for name, layers in boxes)
            + "  object AppImages: TXImagesBox\n"
            "  end\n"
            "end\n")


def icon_file(layers, sizes):
    images = [png(render(layers, size), size) for size in sizes]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return directory + b"".join(images)


def main():
    (ROOT / "ui" / "TxmkWinData.form").write_text(data_module(), encoding="ascii")
    (ROOT / "tests" / "MAINICON.ico").write_bytes(icon_file(PROGRAM, (16, 32, 48)))


if __name__ == "__main__":
    main()
