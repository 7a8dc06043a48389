#!/usr/bin/env python3
"""Draws the three programs' icons and writes them where each program embeds its own.

Writes resources/vorn/MAINICON.ico (a desk calendar), resources/myvorn/MAINICON.ico (two
photographs of a set) and resources/tarnwick/MAINICON.ico (a memory card giving a photo
back), each with PNG images of 16, 32 and 48 pixels.

Only the standard library and the drawing helpers of resources/ui/make_message_images.py are
used; the output is the same on every run. Run it after changing the artwork and commit what
it writes.
"""

import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "ui"))
from make_message_images import disc, icon_file, triangle, union  # noqa: E402

SIZES = (16, 32, 48)


# ---- Shapes in 64-pixel units, besides the shared ones ---------------------------------

def box(x0, y0, x1, y1, r=0.0):
    """A rectangle with corners rounded by r."""
    def inside(x, y):
        cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


# ---- The artwork -----------------------------------------------------------------------

INK = (40, 60, 90)
WHITE = (255, 255, 255)


def calendar():
    """A desk calendar: a red top band, two rings and a grid of days with today in blue."""
    face = box(7.5, 10.5, 56.5, 56.5, 5)
    layers = [(box(5, 8, 59, 59, 7), INK), (face, WHITE), (both(face, lambda x, y: y <= 22), (200, 40, 40)),
              (box(16.5, 3, 22.5, 16, 2.5), (70, 70, 70)), (box(41.5, 3, 47.5, 16, 2.5), (70, 70, 70))]
    for row in range(3):
        for column in range(4):
            today = row == 1 and column == 2
            x, y = 13 + column * 10.5, 27 + row * 9.5
            layers.append((box(x, y, x + 7, y + 6.5), (30, 110, 200) if today else (120, 130, 145)))
    return layers


def photograph(x0, y0, x1, y1):
    """A framed landscape: sky, sun and a green hill."""
    left, top, right, bottom = x0 + 4, y0 + 4, x1 - 4, y1 - 4
    width, height = right - left, bottom - top
    return [(box(x0, y0, x1, y1, 1.5), (60, 60, 60)), (box(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5), WHITE),
            (box(left, top, right, bottom), (110, 175, 235)),
            (disc(left + width * 0.72, top + height * 0.3, width * 0.13), (250, 200, 40)),
            (both(box(left, top, right, bottom),
                  union(disc(left + width * 0.35, bottom + height * 0.55, height * 0.95),
                        triangle(left, bottom, right, bottom, right, bottom - height * 0.3))), (60, 150, 60))]


def photo_set():
    return photograph(3, 7, 43, 39) + photograph(21, 25, 61, 57)


def memory_card():
    """A memory card with its contacts, and a green arrow bringing a photo back out of it."""
    def card(inset):
        outline = box(9 + inset, 4 + inset, 55 - inset, 60 - inset, 3)
        return both(outline, lambda x, y: x - y <= 41 - inset * 0.6)

    def arrow(grow):
        return union(triangle(32, 21 - grow * 1.4, 51 + grow * 1.4, 40 + grow * 0.6, 13 - grow * 1.4, 40 + grow * 0.6),
                     box(24 - grow, 39, 40 + grow, 55 + grow))
    layers = [(card(0), (20, 30, 50)), (card(2), (50, 80, 140))]
    layers += [(box(15 + i * 7.5, 8, 19.5 + i * 7.5, 17), (230, 190, 60)) for i in range(4)]
    return layers + [(arrow(2), (20, 80, 20)), (arrow(0), (80, 200, 80))]


def main():
    for program, layers in (("vorn", calendar()), ("myvorn", photo_set()), ("tarnwick", memory_card())):
        (HERE / program / "MAINICON.ico").write_bytes(icon_file(layers, SIZES))


if __name__ == "__main__":
    main()
