#!/usr/bin/env python3
"""Draws the wallpaper program's images and writes its built-in pages.

Writes, below resources/vorn/:
- images/WEImages/<name>.png: the hot-spot control images (32 x 32, alpha), one per hot
  spot name and the four extra names the options page lists;
- images/XImg/<name>.png: "hot_ex", "note_ex", "radio", "photo", "JournalIcon" (16 x 16);
- images/Tray/frameN.ico: the tray icon's animation frames (16 x 16, PNG entries);
- images/FavIcons/<name>.png: the favourite icons of calendar entries (32 x 32);
- the images boxes ImgButtons and ImgHotButtons at the end of TXFotoImagesFre.form: the
  information, print and delete buttons drawn on the images page's thumbnails (16 x 16 icons);
- shell/Txmk*.form: the skin data modules (the table-of-contents glyphs, the tool glyphs of
  the windows and of the text editors, the dark form skin) with their images;
- pages/<design>.page: a few 1024 x 768 desktop layouts and print templates as stored page
  text, and pages/slide.page, the slide show's layout;
- Layouts.txt and PrintTemplates.txt: each built-in name with the design it uses.

Only the standard library is used; the output is the same on every run. Run it from any
folder after changing the artwork or the designs and commit what it writes.
"""

import math
import struct
import zlib
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "ui"))
from make_message_images import capsule, disc, hex_lines, rounded, triangle  # noqa: E402

HERE = Path(__file__).resolve().parent
SAMPLES = 4


# ---- Images ---------------------------------------------------------------------------

def png(width, height, pixel):
    """PNG bytes of an RGBA image; pixel(x, y) answers (r, g, b, a) for the pixel centre."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def ico(png_bytes, size):
    """An icon file with one PNG entry."""
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(png_bytes), 22) + png_bytes


def draw(size, shapes, height=None):
    """shapes: (inside(x, y) in 0..1 units, (r, g, b, a)) painted in order, anti-aliased; the
    image is size pixels square, or size wide and height high."""
    height = height or size

    def pixel(px, py):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                x = (px + (sx + 0.5) / SAMPLES) / size
                y = (py + (sy + 0.5) / SAMPLES) / height
                colour = (0, 0, 0, 0)
                for inside, fill in shapes:
                    if inside(x, y):
                        colour = fill
                a = colour[3] / 255.0
                acc[0] += colour[0] * a
                acc[1] += colour[1] * a
                acc[2] += colour[2] * a
                acc[3] += a
        n = SAMPLES * SAMPLES
        alpha = acc[3] / n
        if alpha == 0:
            return (0, 0, 0, 0)
        return tuple(int(round(c / acc[3])) for c in acc[:3]) + (int(round(alpha * 255)),)
    return png(size, height, pixel)


def box(left, top, right, bottom):
    return lambda x, y: left <= x <= right and top <= y <= bottom


WHITE = (255, 255, 255, 255)
DARK = (40, 44, 52, 230)
ACCENT = (232, 140, 40, 255)
BLUE = (60, 120, 200, 255)

# Every control image: a dark round button with its own white sign.
SIGNS = {
    "menu": [box(0.3, 0.32, 0.7, 0.38), box(0.3, 0.47, 0.7, 0.53), box(0.3, 0.62, 0.7, 0.68)],
    "photo": [box(0.28, 0.34, 0.72, 0.68), (disc(0.5, 0.51, 0.1), DARK)],
    "toggle_calendar": [box(0.3, 0.3, 0.7, 0.7), (box(0.34, 0.42, 0.66, 0.66), DARK), box(0.38, 0.46, 0.46, 0.54)],
    "toggle_notes": [box(0.32, 0.28, 0.68, 0.72), (box(0.38, 0.38, 0.62, 0.42), DARK), (box(0.38, 0.5, 0.62, 0.54), DARK)],
    "toggle_icons": [box(0.28, 0.28, 0.46, 0.46), box(0.54, 0.28, 0.72, 0.46), box(0.28, 0.54, 0.46, 0.72),
                     box(0.54, 0.54, 0.72, 0.72)],
    "vqy": [disc(0.5, 0.5, 0.22), (disc(0.5, 0.5, 0.12), DARK), box(0.47, 0.24, 0.53, 0.36)],
    "next": [triangle(0.38, 0.28, 0.38, 0.72, 0.72, 0.5)],
    "prev": [triangle(0.62, 0.28, 0.62, 0.72, 0.28, 0.5)],
    "active_print": [box(0.3, 0.42, 0.7, 0.62), box(0.36, 0.28, 0.64, 0.4), box(0.36, 0.6, 0.64, 0.72)],
    "active_home": [triangle(0.5, 0.26, 0.26, 0.5, 0.74, 0.5), box(0.34, 0.5, 0.66, 0.72)],
    "copyright": [disc(0.5, 0.5, 0.22), (disc(0.5, 0.5, 0.15), DARK), disc(0.5, 0.5, 0.08),
                  (box(0.5, 0.44, 0.62, 0.56), DARK)],
    "featured": [triangle(0.5, 0.24, 0.3, 0.72, 0.7, 0.72), (triangle(0.5, 0.76, 0.3, 0.3, 0.7, 0.3), WHITE)],
    "gps": [disc(0.5, 0.42, 0.16), triangle(0.36, 0.5, 0.64, 0.5, 0.5, 0.76), (disc(0.5, 0.42, 0.07), DARK)],
    "music": [disc(0.38, 0.66, 0.09), box(0.44, 0.28, 0.5, 0.66), box(0.44, 0.28, 0.66, 0.34)],
    "radio": [box(0.28, 0.42, 0.72, 0.7), (disc(0.4, 0.56, 0.08), DARK), box(0.3, 0.3, 0.7, 0.33)],
}


def control(name):
    shapes = [(disc(0.5, 0.5, 0.47), DARK)]
    for sign in SIGNS[name]:
        shapes.append(sign if isinstance(sign, tuple) else (sign, WHITE))
    return draw(32, shapes)


SMALL = {
    "hot_ex": [(disc(0.5, 0.5, 0.4), ACCENT)],
    "note_ex": [(triangle(0.2, 0.2, 0.8, 0.2, 0.8, 0.8), ACCENT)],
    "radio": [(disc(0.5, 0.5, 0.4), BLUE), (disc(0.5, 0.5, 0.18), WHITE)],
    "photo": [(box(0.1, 0.2, 0.9, 0.8), BLUE), (disc(0.5, 0.5, 0.18), WHITE)],
    "JournalIcon": [(box(0.2, 0.1, 0.8, 0.9), ACCENT), (box(0.3, 0.3, 0.7, 0.36), WHITE), (box(0.3, 0.5, 0.7, 0.56), WHITE)],
}


# The buttons drawn on every thumbnail of the images page, in hit order (information, print,
# delete), 16 x 16; the hot ones light up under the mouse.
THUMBNAIL_BUTTONS = {
    "info": (BLUE, [(disc(0.5, 0.3, 0.09), WHITE), (box(0.42, 0.44, 0.58, 0.76), WHITE)]),
    "print": (DARK, [(box(0.22, 0.42, 0.78, 0.66), WHITE), (box(0.32, 0.24, 0.68, 0.38), WHITE),
                     (box(0.32, 0.6, 0.68, 0.78), WHITE), (box(0.36, 0.64, 0.64, 0.74), DARK)]),
    "delete": ((200, 40, 40, 255), [(capsule(0.32, 0.32, 0.68, 0.68, 0.07), WHITE),
                                    (capsule(0.68, 0.32, 0.32, 0.68, 0.07), WHITE)]),
}


def thumbnail_button(name, hot):
    ground, signs = THUMBNAIL_BUTTONS[name]
    ring = [(disc(0.5, 0.5, 0.5), ACCENT)] if hot else []
    return ico(draw(16, ring + [(disc(0.5, 0.5, 0.42 if hot else 0.47), ground)] + signs), 16)


def images_page_form():
    """The images page's form with its thumbnail buttons written into its two images boxes."""
    path = HERE / "TXFotoImagesFre.form"
    form = path.read_text(encoding="ascii")
    head = form[:form.index("  object ImgButtons: TXImagesBox")]
    boxes = [images_box(box_name, [(name, thumbnail_button(name, hot)) for name in THUMBNAIL_BUTTONS], 16, 16,
                        cls="TXImagesBox", data_class="TIcon")
             for box_name, hot in (("ImgButtons", False), ("ImgHotButtons", True))]
    return (head + "".join(boxes) + "end\n").encode("ascii")


def tray_frame(step):
    """A calendar page whose corner dot circles: frame 0 rests, the others animate."""
    angle = step * math.pi / 2
    return draw(16, [(box(0.1, 0.12, 0.9, 0.92), BLUE), (box(0.1, 0.12, 0.9, 0.3), ACCENT),
                     (box(0.22, 0.42, 0.78, 0.8), WHITE),
                     (disc(0.5 + 0.16 * math.cos(angle), 0.61 + 0.12 * math.sin(angle), 0.09), ACCENT)])


# ---- Skins and favourite icons ---------------------------------------------------------

def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= half_width


CLEAR = (0, 0, 0, 0)
INK_DARK = (50, 54, 62, 255)
RED = (210, 60, 56, 255)
GREEN = (60, 160, 80, 255)
YELLOW = (240, 196, 40, 255)
PALE = (236, 238, 242, 255)

# The paint states of a glyph group's backgrounds, in the order of the images of a states box:
# resting (nothing), under the mouse, pressed, switched on.
STATE_INDEXES = {"imgOff": 0, "imgDis": 0, "imgHot": 1, "imgPress": 2, "imgFocus": 0, "imgOn": 3,
                 "imgMix": 3, "imgDisOn": 3, "imgHotOn": 1, "imgFocusOn": 3, "imgDisMix": 3, "imgHotMix": 1}


def state_images(width, height, hot, press, on, radius=0.18):
    shape = rounded(0.04, 0.04, 0.96, 0.96, radius)
    return [("Off", draw(width, [], height)), ("Hot", draw(width, [(shape, hot)], height)),
            ("Press", draw(width, [(shape, press)], height)), ("On", draw(width, [(shape, on)], height))]


# The table-of-contents glyphs: light buttons with dark signs.
TOC_GLYPHS = {
    "download": [(box(0.42, 0.18, 0.58, 0.56), BLUE), (triangle(0.26, 0.5, 0.74, 0.5, 0.5, 0.74), BLUE),
                 (box(0.22, 0.78, 0.78, 0.86), INK_DARK)],
    "info": [(disc(0.5, 0.5, 0.36), BLUE), (disc(0.5, 0.32, 0.06), WHITE), (box(0.45, 0.42, 0.55, 0.72), WHITE)],
    "link": [(ring(0.38, 0.5, 0.14, 0.05), INK_DARK), (ring(0.62, 0.5, 0.14, 0.05), INK_DARK)],
}

# The tool glyphs every window shares and those the text editors add, dark on clear.
WINDOW_TOOLS = {
    "Cut": [(ring(0.32, 0.72, 0.11, 0.05), INK_DARK), (ring(0.68, 0.72, 0.11, 0.05), INK_DARK),
            (capsule(0.38, 0.62, 0.66, 0.16, 0.04), INK_DARK), (capsule(0.62, 0.62, 0.34, 0.16, 0.04), INK_DARK)],
    "Copy": [(box(0.18, 0.14, 0.6, 0.66), INK_DARK), (box(0.24, 0.2, 0.54, 0.6), WHITE),
             (box(0.4, 0.34, 0.82, 0.86), INK_DARK), (box(0.46, 0.4, 0.76, 0.8), WHITE)],
    "Paste": [(box(0.2, 0.18, 0.8, 0.88), ACCENT), (box(0.36, 0.1, 0.64, 0.24), INK_DARK),
              (box(0.32, 0.36, 0.68, 0.8), WHITE)],
    "Print": [(box(0.3, 0.12, 0.7, 0.4), WHITE), (box(0.14, 0.38, 0.86, 0.7), INK_DARK),
              (box(0.3, 0.6, 0.7, 0.88), WHITE), (box(0.3, 0.12, 0.7, 0.15), INK_DARK)],
    "Color": [(disc(0.36, 0.38, 0.16), RED), (disc(0.64, 0.38, 0.16), GREEN), (disc(0.5, 0.64, 0.16), BLUE)],
    "Icon": [(triangle(0.5, 0.1, 0.22, 0.78, 0.78, 0.78), YELLOW), (triangle(0.5, 0.9, 0.22, 0.34, 0.78, 0.34), YELLOW)],
}
EDITOR_TOOLS = {
    "Bold": [(box(0.28, 0.16, 0.44, 0.84), INK_DARK), (disc(0.54, 0.33, 0.18), INK_DARK),
             (disc(0.56, 0.66, 0.2), INK_DARK), (disc(0.5, 0.33, 0.06), CLEAR), (disc(0.52, 0.66, 0.07), CLEAR)],
    "Italic": [(capsule(0.58, 0.18, 0.42, 0.82, 0.07), INK_DARK), (box(0.44, 0.14, 0.76, 0.2), INK_DARK),
               (box(0.24, 0.8, 0.56, 0.86), INK_DARK)],
    "Underline": [(box(0.28, 0.14, 0.38, 0.58), INK_DARK), (box(0.62, 0.14, 0.72, 0.58), INK_DARK),
                  (ring(0.5, 0.56, 0.17, 0.05), INK_DARK), (box(0.33, 0.2, 0.67, 0.56), CLEAR),
                  (box(0.2, 0.82, 0.8, 0.88), BLUE)],
    "StrikeOut": [(box(0.24, 0.22, 0.76, 0.3), INK_DARK), (box(0.24, 0.7, 0.76, 0.78), INK_DARK),
                  (box(0.16, 0.47, 0.84, 0.53), RED)],
    "Bullets": [item for row in (0.26, 0.5, 0.74)
                for item in ((disc(0.22, row, 0.07), BLUE), (box(0.38, row - 0.04, 0.84, row + 0.04), INK_DARK))],
    "AlignLeft": [(box(0.16, top, right, top + 0.08), INK_DARK)
                  for top, right in ((0.18, 0.84), (0.38, 0.6), (0.58, 0.84), (0.78, 0.6))],
    "AlignCenter": [(box(left, top, 1 - left, top + 0.08), INK_DARK)
                    for top, left in ((0.18, 0.16), (0.38, 0.3), (0.58, 0.16), (0.78, 0.3))],
    "AlignRight": [(box(left, top, 0.84, top + 0.08), INK_DARK)
                   for top, left in ((0.18, 0.16), (0.38, 0.4), (0.58, 0.16), (0.78, 0.4))],
}

# The caption buttons of the dark form skin: light signs on clear.
LIGHT = (232, 234, 238, 255)
CAPTION_GLYPHS = {
    "app": [(rounded(0.2, 0.2, 0.8, 0.8, 0.12), ACCENT), (box(0.32, 0.42, 0.68, 0.7), WHITE)],
    "help": [(ring(0.5, 0.36, 0.14, 0.05), LIGHT), (box(0.3, 0.36, 0.5, 0.56), CLEAR),
             (box(0.46, 0.48, 0.54, 0.64), LIGHT), (disc(0.5, 0.76, 0.05), LIGHT)],
    "mini": [(box(0.28, 0.66, 0.72, 0.74), LIGHT)],
    "maxi": [(box(0.26, 0.26, 0.74, 0.74), LIGHT), (box(0.32, 0.38, 0.68, 0.68), CLEAR)],
    "close": [(capsule(0.3, 0.3, 0.7, 0.7, 0.05), LIGHT), (capsule(0.7, 0.3, 0.3, 0.7, 0.05), LIGHT)],
}

# The dark form skin's colours as the library stores them ($00BBGGRR).
def colour(r, g, b):
    return (b << 16) | (g << 8) | r


OBSIDIAN_ACTIVE, OBSIDIAN_INACTIVE = colour(38, 40, 46), colour(66, 68, 74)
CAPTION_ACTIVE, CAPTION_INACTIVE = colour(255, 255, 255), colour(170, 172, 178)

# Twelve favourite icons for calendar entries, 32 x 32.
FAV_ICONS = {
    "star": [(triangle(0.5, 0.08, 0.16, 0.74, 0.84, 0.74), YELLOW), (triangle(0.5, 0.92, 0.16, 0.32, 0.84, 0.32), YELLOW)],
    "heart": [(disc(0.34, 0.38, 0.2), RED), (disc(0.66, 0.38, 0.2), RED), (triangle(0.15, 0.46, 0.85, 0.46, 0.5, 0.88), RED)],
    "bell": [(disc(0.5, 0.42, 0.26), ACCENT), (box(0.24, 0.42, 0.76, 0.72), ACCENT), (box(0.16, 0.68, 0.84, 0.76), ACCENT),
             (disc(0.5, 0.84, 0.08), ACCENT)],
    "flag": [(box(0.2, 0.1, 0.27, 0.92), INK_DARK), (box(0.27, 0.14, 0.82, 0.52), RED)],
    "gift": [(box(0.16, 0.38, 0.84, 0.88), RED), (box(0.12, 0.3, 0.88, 0.44), RED), (box(0.45, 0.3, 0.55, 0.88), YELLOW),
             (ring(0.4, 0.22, 0.08, 0.03), YELLOW), (ring(0.6, 0.22, 0.08, 0.03), YELLOW)],
    "cake": [(box(0.18, 0.5, 0.82, 0.86), ACCENT), (box(0.18, 0.5, 0.82, 0.58), WHITE), (box(0.46, 0.26, 0.54, 0.5), BLUE),
             (disc(0.5, 0.2, 0.06), YELLOW)],
    "sun": [(disc(0.5, 0.5, 0.36), YELLOW), (disc(0.5, 0.5, 0.26), ACCENT)],
    "moon": [(disc(0.46, 0.5, 0.34), YELLOW), (disc(0.62, 0.4, 0.3), CLEAR)],
    "clock": [(disc(0.5, 0.5, 0.4), BLUE), (disc(0.5, 0.5, 0.32), WHITE), (box(0.47, 0.24, 0.53, 0.53), INK_DARK),
              (box(0.47, 0.47, 0.72, 0.53), INK_DARK)],
    "phone": [(rounded(0.3, 0.1, 0.7, 0.9, 0.08), INK_DARK), (box(0.35, 0.2, 0.65, 0.7), PALE), (disc(0.5, 0.8, 0.05), PALE)],
    "note": [(disc(0.36, 0.72, 0.14), BLUE), (box(0.44, 0.16, 0.52, 0.72), BLUE), (box(0.44, 0.16, 0.78, 0.26), BLUE)],
    "check": [(disc(0.5, 0.5, 0.4), GREEN), (capsule(0.3, 0.52, 0.44, 0.66, 0.06), WHITE),
              (capsule(0.44, 0.66, 0.72, 0.36, 0.06), WHITE)],
}


def images_box(name, images, width, height, images_name=None, cls="TXSkinImagesBox", data_class="TPngImage"):
    """Object text of an images box (a skin images box unless cls says otherwise) holding
    (name, image bytes) items of one size."""
    items = []
    for image_name, image in images:
        items.append("      item\n"
                     f"        Name = {text(image_name)}\n"
                     f"        Data.DataClass = {text(data_class)}\n"
                     f"        Data.Size = {len(image)}\n"
                     f"        Data.Width = {width}\n"
                     f"        Data.Height = {height}\n"
                     f"        Data.Data = {{{hex_lines(image, 10)}}}\n"
                     "      end")
    head = f"  object {name}: {cls}\n"
    if images_name:
        head += f"    ImagesName = {text(images_name)}\n"
    return head + "    Images = <\n" + "\n".join(items) + ">\n  end\n"


def glyph_group(name, states, glyphs=None, glyphs_name=None, cls="TXLayerGlyphGroupSkinData", extra=()):
    """Object text of a layered glyph-group skin data: backgrounds by paint state, glyphs over them."""
    lines = [f"  object {name}: {cls}", f"    ImageData.Images = {states}"]
    if glyphs:
        lines.append(f"    ImageData.GlyphImages = {glyphs}")
    if glyphs_name:
        lines.append(f"    ImageData.GlyphImagesName = {text(glyphs_name)}")
    lines += [f"    ImageData.{key} = {value}" for key, value in STATE_INDEXES.items()]
    lines += [f"    {line}" for line in extra]
    return "\n".join(lines) + "\n  end\n"


def form_skin(name, caption_class, border):
    lines = [f"  object {name}: TXFormSkinData", f"    CaptionClassName = {text(caption_class)}",
             f"    Color.colOff = {OBSIDIAN_INACTIVE}", f"    Color.colOn = {OBSIDIAN_ACTIVE}", "    Color.Alpha = 255",
             f"    AlphaColor.colOff = {OBSIDIAN_INACTIVE}", f"    AlphaColor.colOn = {OBSIDIAN_ACTIVE}",
             "    AlphaColor.Alpha = 255", f"    CaptionColor.colOff = {CAPTION_INACTIVE}",
             f"    CaptionColor.colOn = {CAPTION_ACTIVE}"]
    lines += [f"    Border.{side} = {border}" for side in ("Left", "Top", "Right", "Bottom")]
    return "\n".join(lines) + "\n  end\n"


def module(name, cls, parts):
    return (f"object {name}: {cls}\n  OnCreate = DataModuleCreate\n" + "".join(parts) + "end\n").encode("ascii")


def drawn(glyphs, size):
    return [(name, draw(size, shapes)) for name, shapes in glyphs.items()]


LIGHT_STATES = ((214, 228, 246, 255), (184, 206, 238, 255), (200, 218, 242, 255))
DARK_STATES = ((86, 90, 100, 255), (120, 126, 138, 255), (70, 110, 170, 255))


def skin_modules():
    """The four skin data modules, by file name."""
    toc = module("xmkToc", "TxmkToc", [
        images_box("TocStates", state_images(23, 23, *LIGHT_STATES), 23, 23),
        images_box("TocGlyphs", drawn(TOC_GLYPHS, 23), 23, 23),
        glyph_group("TocGlyphGroup", "TocStates", glyphs="TocGlyphs")])
    windows = module("xmkWindows", "TxmkWindows", [
        images_box("GlyphStates", state_images(24, 24, *LIGHT_STATES), 24, 24),
        images_box("ToolImages", drawn(WINDOW_TOOLS, 24), 24, 24, images_name="ToolImages"),
        glyph_group("GlyphGroup", "GlyphStates", glyphs="ToolImages")])
    editor = module("xmkEditorWindows", "TxmkEditorWindows", [
        images_box("ToolImages", drawn(EDITOR_TOOLS, 24), 24, 24)])
    button_colours = [f"TextColor.{state} = {CAPTION_ACTIVE}" for state in
                      ("colOff", "colHot", "colOn", "colPress", "colFocus", "colHotOn", "colFocusOn", "colMix",
                       "colHotMix")] + [f"TextColor.{state} = {CAPTION_INACTIVE}" for state in
                                        ("colDis", "colDisOn", "colDisMix")]
    obsidian = module("xmkFormObsidian", "TxmkFormObsidian", [
        images_box("CaptionStates", state_images(20, 20, *DARK_STATES), 20, 20),
        images_box("CaptionGlyphs", drawn(CAPTION_GLYPHS, 20), 20, 20),
        images_box("ButtonStates", [(n, draw(70, [(rounded(0.02, 0.06, 0.98, 0.94, 0.06), c)], 20))
                                    for n, c in (("Off", (60, 64, 72, 255)),) + tuple(
                                        zip(("Hot", "Press", "On"), DARK_STATES))], 70, 20),
        images_box("GlyphStates", state_images(24, 24, *DARK_STATES), 24, 24),
        form_skin("Form", "TXCapDialogA", 3),
        form_skin("PopForm", "", 2),
        glyph_group("CapSysGroup", "CaptionStates", glyphs="CaptionGlyphs"),
        glyph_group("CapToolGroup", "CaptionStates", glyphs="CaptionGlyphs"),
        glyph_group("CapButtonGroup", "ButtonStates", cls="TXLayerGlyphButtonGroupSkinData", extra=button_colours),
        glyph_group("GlyphGroup", "GlyphStates", glyphs_name="ToolImages")])
    return {"TxmkToc": toc, "TxmkWindows": windows, "TxmkEditorWindows": editor, "TxmkFormObsidian": obsidian}


# ---- Pages ----------------------------------------------------------------------------

def text(value):
    return "'" + value.replace("'", "''") + "'"


def item(cls, **props):
    lines = ["    item", f"      ObjClassName = {text(cls)}"]
    for key, value in sorted(props.items(), key=lambda kv: kv[0] not in ("Name", "DefaultName")):
        lines.append(f"      Obj.{key} = {value}")
    lines.append("    end")
    return "\r\n".join(lines)


def page(items, width=1024, height=768):
    head = ["object TXStoredPage", "  Page.Units = muPixels", f"  Page.Width = {width}", f"  Page.Height = {height}",
            "  Page.Items = <"]
    return ("\r\n".join(head) + "\r\n" + "\r\n".join(items) + ">\r\nend\r\n").encode("ascii")


def background(colour, width=1024, height=768):
    return item("TXDBgItem", Name=text("Background"), Width=width, Height=height, BgColor=colour,
                ImagePosition="ipColorOnly")


def photo(left, top, width, height):
    return item("TXDImageItem", Name=text("Foto"), DefaultName=text("DefaultFoto"), Left=left, Top=top, Width=width,
                Height=height)


# Light ink on the dark page; a pack's own calendar colours replace these.
INK = {"Font.Name": text("DejaVu Sans"), "Font.Color": 16777215, "CalendarColors.DayColor": 16777215,
       "CalendarColors.SaturdayColor": 13684944, "CalendarColors.SundayColor": 4227327,
       "CalendarColors.HolidayColor": 4227327, "CalendarColors.TodayColor": 2664938,
       "CalendarColors.GridColor": 8421504}


def month(left, top, width, height, after=0, name="Calendar", ink=INK):
    """The page's month, or the one `after` months later (a month reference of 100 + after)."""
    shown = {"Month": 100 + after} if after else {}
    return item("TXDMonthItem", Name=text(name),
                DefaultName="'DefaultMonth'#13#10'DefaultCalendar'#13#10", Left=left, Top=top, Width=width,
                Height=height, **ink, **shown)


def months(left, top, width, height, columns, rows, ink, gap=12):
    """columns x rows months in reading order from the page's month, in the box given."""
    cell_width, cell_height = (width - gap * (columns - 1)) // columns, (height - gap * (rows - 1)) // rows
    return [month(left + (i % columns) * (cell_width + gap), top + (i // columns) * (cell_height + gap), cell_width,
                  cell_height, after=i, name="Calendar" if i == 0 else f"Calendar{i + 1}", ink=ink)
            for i in range(columns * rows)]


def schedule(left, top, width, height):
    return item("TXDVScheduleItem", Name=text("Schedule"),
                DefaultName="'DefaultMonth'#13#10'DefaultCalendar'#13#10'DefaultSchedule'#13#10", Left=left, Top=top,
                Width=width, Height=height, **INK)


def month_text(left, top, width, height, colour=16777215, edge=None):
    return item("TXDMonthTextItem", Name=text("MonthText"), DefaultName=text("DefaultMonthText"), Left=left, Top=top,
                Width=width, Height=height, TextColor=colour, **{"Font.Name": text("DejaVu Sans"),
                                                                 "Font.Height": -32}, **(edge or {}))


# A dark edge that keeps the white month name readable over a light photograph.
DARK_EDGE = {"ShadowStyle": "ssBlur", "ShadowDX": 1, "ShadowDY": 1}


# The month's name on white paper, and the month's own ink there.
PAPER_INK = 4077106
PAPER_INK_MONTH = INK | {"Font.Color": PAPER_INK, "CalendarColors.DayColor": PAPER_INK,
                         "CalendarColors.SaturdayColor": 8421504}


def spacer(name, left, top, width, height):
    return item("TXDSpaceItem", Name=text(name), Left=left, Top=top, Width=width, Height=height)


# A portrait sheet that fits the printable area of both A4 and Letter paper.
PORTRAIT = (744, 1052)


def print_designs():
    """The print templates on white or dark paper, as their names say: the picture alone;
    above one month or a year on a portrait sheet; beside three months, or one month alone,
    on a landscape sheet."""
    designs = {"print_image": [background(16777215), photo(40, 40, 944, 688)]}
    for paper, suffix, ink in ((16777215, "", PAPER_INK_MONTH), (3947580, "_dark", INK)):
        title = ink["Font.Color"]
        designs["print_top" + suffix] = [background(paper, *PORTRAIT), photo(40, 40, 664, 560),
                                         month_text(40, 620, 664, 48, title), month(40, 680, 664, 332, ink=ink)]
        designs["print_year" + suffix] = [background(paper, *PORTRAIT), photo(40, 40, 664, 400),
                                          *months(40, 460, 664, 552, 3, 4, ink)]
        designs["print_left" + suffix] = [background(paper), photo(40, 40, 520, 688),
                                          *months(590, 40, 394, 688, 1, 3, ink)]
        designs["print_month" + suffix] = [background(paper), month_text(40, 40, 944, 56, title),
                                           month(40, 116, 944, 612, ink=ink)]
    return designs


def page_size(design):
    return PORTRAIT if design.startswith(("print_top", "print_year")) else (1024, 768)


# A dark blue desk that shows wherever the photograph leaves room.
DESK = 6044202

# The desktop designs: the photograph over the whole page, the calendar at the right
# ("right"), with the notes schedule under it ("notes"), or the calendar at the bottom
# ("bottom"); each with the hot-spot controls and the video place.
DESIGNS = {
    "right": [background(DESK), photo(0, 0, 1024, 768), month_text(724, 40, 270, 40, edge=DARK_EDGE), month(724, 90, 270, 230),
              spacer("ControlSpacer", 724, 700, 270, 40), spacer("VideoSpacer", 724, 340, 270, 150)],
    "notes": [background(DESK), photo(0, 0, 1024, 768), month_text(724, 40, 270, 40, edge=DARK_EDGE), month(724, 90, 270, 230),
              schedule(724, 340, 270, 330), spacer("ControlSpacer", 724, 700, 270, 40),
              spacer("VideoSpacer", 30, 40, 270, 150)],
    "bottom": [background(DESK), photo(0, 0, 1024, 560), month_text(40, 580, 300, 40, edge=DARK_EDGE), month(40, 620, 640, 130),
               schedule(700, 580, 290, 170), spacer("ControlSpacer", 700, 520, 290, 32),
               spacer("VideoSpacer", 724, 40, 270, 150)],
    "slide": [background(DESK), photo(0, 0, 1024, 768), spacer("ControlSpacer", 724, 700, 270, 40)],
    **print_designs(),
}

LAYOUTS = ["0", "0_s", "0_q_j", "1", "1_s", "1_q_j", "2", "2_s", "2_q_j", "3", "3_s", "3_q_j", "4", "4_s", "4_q_j",
           "181", "181_s", "181_q_j", "182", "182_s", "182_q_j", "183", "183_s", "183_q_j", "184", "184_s",
           "184_q_j", "331", "331_s", "331_q_j", "332", "332_s", "332_q_j", "333", "333_s", "333_q_j", "334",
           "334_s", "334_q_j", "101", "101_s", "102_s", "103", "103_s", "104_s", "401", "403", "501_q_j"]

PRINT_TEMPLATES = [
    ("Image", "print_image"), ("Desktop", "right"),
    ("Image top - 1 month - portrait", "print_top_dark"), ("Image top - 1 month portrait - white", "print_top"),
    ("Image top - 12 months - portrait", "print_year_dark"), ("Image top - 12 months - portrait - white", "print_year"),
    ("Image left - 3 months - landscape", "print_left_dark"),
    ("Image left - 3 months - landscape - white", "print_left"),
    ("1 month - landscape", "print_month_dark"), ("1 month - lanscape - white", "print_month"),
]


def layout_design(name):
    """Names with "_q_j" show the notes, "_s" the calendar at the side, the rest at the bottom."""
    if name.endswith("_q_j"):
        return "notes"
    return "right" if name.endswith("_s") else "bottom"


def write(relative, data):
    path = HERE / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def main():
    for name in ["menu", "photo", "toggle_calendar", "toggle_notes", "toggle_icons", "vqy", "next", "prev",
                 "active_print", "active_home", "copyright", "featured", "gps", "music", "radio"]:
        write(f"images/WEImages/{name}.png", control(name))
    for name, shapes in SMALL.items():
        write(f"images/XImg/{name}.png", draw(16, shapes))
    for step in range(4):
        write(f"images/Tray/frame{step}.ico", ico(tray_frame(step), 16))
    for name, shapes in FAV_ICONS.items():
        write(f"images/FavIcons/{name}.png", draw(32, shapes))
    write("TXFotoImagesFre.form", images_page_form())
    for name, text_bytes in skin_modules().items():
        write(f"shell/{name}.form", text_bytes)
    for name, items in DESIGNS.items():
        write(f"pages/{name}.page", page(items, *page_size(name)))
    header = "# name=design: each built-in name with the page it uses (made by make_vorn_resources.py)\n"
    write("Layouts.txt", (header + "".join(f"{n}={layout_design(n)}\n" for n in LAYOUTS)).encode("ascii"))
    write("PrintTemplates.txt", (header + "".join(f"{n}={d}\n" for n, d in PRINT_TEMPLATES)).encode("ascii"))


if __name__ == "__main__":
    main()
