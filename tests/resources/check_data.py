"""Checks of the files that ship beside the program, read from an installed
program folder:

    python3 check_data.py <program folder> <resources folder>

- every image of the manifest exists in the skin folder with the frame count
  and frame size its loader assumes, and the frames of a state strip differ;
- config.xml names the device families the program handles, each with a
  layout file; every layout's pictures exist and fit what the layout says of
  them (the keys lie on the keys drawn, the button call-outs on the mouse);
- both language files are UTF-16LE INI files with the same ids, holding every
  id that the program looks up and every id that the layouts name;
- the light-frame database holds, for every animated light mode of the
  keyboards, whole frames in the key order of the keyboard layouts.
Each fault is printed; the exit status is 1 when there was one.
"""

import configparser
import os
import sqlite3
import struct
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "gen"))
import language  # noqa: E402
import pngio  # noqa: E402
import skin  # noqa: E402

# Default-name prefixes that the program compares letter by letter.
PREFIXES = {65: {1033: "Profile", 2052: "配置方案"}, 331: {1033: "Macro", 2052: "宏"}}
LANGUAGES = (1033, 2052)
FONTS = ("OpenSans-Regular.ttf", "OpenSans-Light.ttf", "OpenSans-Semibold.ttf", "OpenSans-ExtraBold.ttf")
FRAME_SCHEMA = [
    "CREATE TABLE t_default_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)",
    "CREATE TABLE t_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)",
]
# Light-mode features that need no frames: per-key colours, music, screen colour.
UNANIMATED = 0x100 | 0x200 | 0x400
# Where the pages place things (window client pixels).
PAGE = (60, 60, 1199, 719)
MOUSE_PICTURE = (201, 380)      # the mouse picture control's size
CALLOUT_AREA = (500, 360)       # the call-out control's size
CALLOUT_OFFSET = 100            # the picture stands 100 pixels right of the call-outs' origin

faults = []


def fail(message):
    faults.append(message)
    print("FAIL: " + message)


def luminance(p):
    return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]


# --- Skin ------------------------------------------------------------------------
def gif_frames(path):
    """Width, height and number of images of a GIF file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError("not a GIF file")
    width, height, flags = struct.unpack("<HHB", data[6:11])
    pos = 13 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0)
    images = 0
    while pos < len(data):
        kind = data[pos]
        if kind == 0x3B:
            break
        if kind == 0x21:
            pos += 2
        elif kind == 0x2C:
            images += 1
            local = data[pos + 9]
            pos += 10 + (3 << ((local & 7) + 1) if local & 0x80 else 0) + 1
        else:
            raise ValueError("unknown block 0x%02x" % kind)
        while data[pos]:
            pos += data[pos] + 1
        pos += 1
    return width, height, images


def icon_sizes(path):
    with open(path, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if reserved != 0 or kind != 1:
        raise ValueError("not an icon file")
    return sorted((data[6 + 16 * i] or 256) for i in range(count))


def check_skin(folder, entries):
    for e in entries:
        path = os.path.join(folder, *e.file.split("/"))
        if not os.path.isfile(path):
            fail("skin: %s is missing" % e.file)
            continue
        try:
            if e.layout == "gif":
                size = gif_frames(path)
                if size != (e.width, e.height, e.frames):
                    fail("skin: %s is %dx%d with %d images, not %dx%d with %d"
                         % ((e.file,) + size + (e.width, e.height, e.frames)))
                continue
            if e.layout == "ico":
                sizes = icon_sizes(path)
                if len(sizes) != e.frames or not {16, 32, 48, 256} <= set(sizes):
                    fail("skin: %s holds the sizes %s" % (e.file, sizes))
                continue
            image = pngio.read(path)
        except ValueError as error:
            fail("skin: %s: %s" % (e.file, error))
            continue
        stacked = e.layout == "stacked"
        expected = (e.width, e.height * e.frames) if stacked else (e.width * e.frames, e.height)
        if (image.width, image.height) != expected:
            fail("skin: %s is %dx%d, its %d frames of %dx%d need %dx%d"
                 % (e.file, image.width, image.height, e.frames, e.width, e.height, expected[0], expected[1]))
            continue
        cells = [image.crop(0, i * e.height, e.width, e.height) if stacked else
                 image.crop(i * e.width, 0, e.width, e.height) for i in range(e.frames)]
        if not any(a > 0 for row in cells[0].rows for *_, a in row):
            fail("skin: %s shows nothing in its first frame" % e.file)
        for i in range(e.frames):
            for j in range(i + 1, e.frames):
                if cells[i].rows == cells[j].rows:
                    fail("skin: %s frames %d and %d are the same" % (e.file, i, j))


# --- Device list and layouts --------------------------------------------------------
def check_config(program):
    root = ET.parse(os.path.join(program, "config.xml")).getroot()
    devices = list(root.find("device.info"))
    families = {
        "a keyboard below type 200": lambda kind, t: kind == "keyboard" and t < 200,
        "a keyboard of type 200 to 600": lambda kind, t: kind == "keyboard" and 200 <= t <= 600,
        "a mouse of type 601 to 699": lambda kind, t: kind == "mouse" and 601 <= t <= 699,
        "a mouse of type 700": lambda kind, t: kind == "mouse" and t == 700,
        "a mouse above type 700": lambda kind, t: kind == "mouse" and t > 700,
    }
    for family, test in families.items():
        if not any(test(d.tag, int(d.get("type"))) for d in devices):
            fail("config.xml: no entry for %s" % family)
    ids = [(int(d.get("vid"), 16), int(d.get("pid"), 16)) for d in devices]
    if len(set(ids)) != len(ids):
        fail("config.xml: two entries share a vendor and product id")
    for d in devices:
        t = int(d.get("type"))
        if (d.tag == "keyboard") != (t <= 600):
            fail("config.xml: %s of type %d is handled as a %s" % (d.tag, t, "keyboard" if t <= 600 else "mouse"))
        if not os.path.isfile(os.path.join(program, "layouts", d.get("layout_file") + ".xml")):
            fail("config.xml: the layout file of %s is missing" % d.get("name"))
    return devices


def check_keyboard(program, name, root):
    board = root.find("Keyboard")
    x, y, w, h = (int(board.get(a)) for a in ("xpos", "ypos", "width", "height"))
    if x < PAGE[0] or y < PAGE[1] or x + w > PAGE[2] or y + h > PAGE[3]:
        fail("%s: the keyboard picture at (%d, %d) size %dx%d leaves the page area" % (name, x, y, w, h))
    path = os.path.join(program, "skins", "theme1", "keyboard", board.get("image"))
    if not os.path.isfile(path):
        fail("%s: keyboard\\%s is missing" % (name, board.get("image")))
        return []
    image = pngio.read(path)
    if (image.width, image.height) != (w, h):
        fail("%s: the picture is %dx%d, the layout draws it %dx%d" % (name, image.width, image.height, w, h))
        return []
    keys = [(int(k.get("code"), 16), tuple(int(v) for v in k.get("rect").split("#"))) for k in board.iter("key")]
    codes = [c for c, _ in keys]
    if len(set(codes)) != len(codes):
        fail("%s: two keys share a code" % name)
    for i, (code, (kx, ky, kw, kh)) in enumerate(keys):
        if kx < 0 or ky < 0 or kx + kw > w or ky + kh > h or kw < 10 or kh < 10:
            fail("%s: key %02X (%d, %d, %d, %d) does not lie in the picture" % (name, code, kx, ky, kw, kh))
            continue
        # A key cap's face is lighter than the plate between the keys.
        if luminance(image.pixel(kx + 4, ky + 4)) < 45 or luminance(image.pixel(kx + kw - 5, ky + kh - 8)) < 45:
            fail("%s: no key is drawn at the rectangle of key %02X" % (name, code))
        for other_code, (ox, oy, ow, oh) in keys[i + 1:]:
            if kx < ox + ow and ox < kx + kw and ky < oy + oh and oy < ky + kh:
                fail("%s: the keys %02X and %02X overlap" % (name, code, other_code))
    return codes


def check_mouse(program, name, root):
    picture = root.find("mouse_image").get("file_name")
    path = os.path.join(program, "skins", "theme1", "mouse", picture)
    if not os.path.isfile(path):
        fail("%s: mouse\\%s is missing" % (name, picture))
        return
    image = pngio.read(path)
    if image.width > MOUSE_PICTURE[0] or image.height > MOUSE_PICTURE[1]:
        fail("%s: the mouse picture %dx%d is larger than its place %dx%d" % ((name, image.width, image.height)
                                                                             + MOUSE_PICTURE))
        return
    top = (MOUSE_PICTURE[1] - image.height) // 2
    labels, values = [], []
    for key in root.find("mouse_key").iter("key"):
        a, b, c = (int(v) for v in key.get("rect").split("#"))
        values.append(int(key.get("key_value")))
        right = key.get("direction") == "1"
        dot = (a, c) if right else (b, c)
        px, py = dot[0] - CALLOUT_OFFSET, dot[1] - top
        if not (0 <= px < image.width and 0 <= py < image.height) or image.pixel(px, py)[3] < 200:
            fail("%s: the call-out of button %s does not point at the mouse" % (name, key.get("key_value")))
        left = b + 1 if right else a - 67
        box = (left, c - 13, left + 66, c + 13)
        if box[0] < 0 or box[1] < 0 or box[2] > CALLOUT_AREA[0] or box[3] > CALLOUT_AREA[1]:
            fail("%s: the label of button %s leaves the call-out area" % (name, key.get("key_value")))
        for other in labels:
            if box[0] < other[2] and other[0] < box[2] and box[1] < other[3] and other[1] < box[3]:
                fail("%s: the labels of two buttons overlap" % name)
        labels.append(box)
    if sorted(values) != list(range(208, 213)):
        fail("%s: the buttons are %s, the device programs 208 to 212" % (name, values))
    for info in root.find("light").iter("info"):
        if info.get("mode") == "6" and not int(info.get("attribute")) & 0x80:
            fail("%s: mode 6, which keeps the six area colours, has no area colours" % name)


def check_layouts(program, devices):
    named, keyboards = set(), []
    for d in devices:
        name = d.get("layout_file") + ".xml"
        path = os.path.join(program, "layouts", name)
        if not os.path.isfile(path):
            continue
        root = ET.parse(path).getroot()
        light = root.find("light")
        modes = [(int(i.get("mode")), int(i.get("attribute"))) for i in light.iter("info")]
        named.update(int(i.get("name")) for i in light.iter("info"))
        if len({m for m, _ in modes}) != len(modes):
            fail("%s: two light modes share a number" % name)
        if int(light.get("default_mode")) not in {m for m, _ in modes}:
            fail("%s: the default light mode is not one of its modes" % name)
        if d.tag == "mouse":
            check_mouse(program, name, root)
            for key in root.find("mouse_key").iter("key"):
                named.update((int(key.get("name")), int(key.get("func_desc"))))
        else:
            keyboards.append((name, check_keyboard(program, name, root), modes))
    return named, keyboards


# --- Language files -----------------------------------------------------------------
def read_language(program, language):
    path = os.path.join(program, "language", "%d.lan" % language)
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\xff\xfe"):
        fail("%d.lan has no UTF-16LE byte-order mark" % language)
        return {}
    parser = configparser.ConfigParser(interpolation=None, strict=True, delimiters=("=",))
    parser.optionxform = str
    parser.read_string(data[2:].decode("utf-16-le"))
    if parser.sections() != ["KB.DIALOG"]:
        fail("%d.lan: the sections are %s, not KB.DIALOG alone" % (language, parser.sections()))
        return {}
    return {int(k): v for k, v in parser.items("KB.DIALOG")}


def check_languages(program, named, program_ids):
    texts = {lang: read_language(program, lang) for lang in LANGUAGES}
    english, chinese = texts[1033], texts[2052]
    for missing in sorted(set(english) ^ set(chinese)):
        fail("text %d is in one language file only" % missing)
    for lang, table in texts.items():
        for tid in sorted(program_ids):
            if tid not in table:
                fail("%d.lan lacks text %d, which the program looks up" % (lang, tid))
        for tid in sorted(named):
            if tid not in table:
                fail("%d.lan lacks text %d, which a layout file names" % (lang, tid))
        for tid, value in table.items():
            if not value.strip():
                fail("%d.lan: text %d is empty" % (lang, tid))
            if len(value) > 259:
                fail("%d.lan: text %d is longer than the 259 characters that are read" % (lang, tid))
        for tid, words in PREFIXES.items():
            if table.get(tid) != words[lang]:
                fail("%d.lan: text %d must read %r for the default names" % (lang, tid, words[lang]))


# --- Light frames ---------------------------------------------------------------------
def check_frames(program, keyboards):
    db = sqlite3.connect("file:%s?mode=ro" % os.path.join(program, "db", "lightlayer_v1.data"), uri=True)
    schema = [r[0] for r in db.execute("SELECT sql FROM sqlite_master WHERE name LIKE 't_%' ORDER BY rowid")]
    if schema != FRAME_SCHEMA:
        fail("lightlayer_v1.data: the tables are %s" % schema)
        return
    for name, codes, modes in keyboards:
        for mode, attribute in modes:
            if attribute & UNANIMATED:
                continue
            rows = db.execute("SELECT frameIndex, key_value FROM t_light_frames WHERE light_id = ? ORDER BY frames_id",
                              (mode,)).fetchall()
            if not rows or len(rows) % len(codes):
                fail("lightlayer_v1.data: mode %d of %s has %d rows, not whole frames of %d keys"
                     % (mode, name, len(rows), len(codes)))
                continue
            for f in range(len(rows) // len(codes)):
                frame = rows[f * len(codes):(f + 1) * len(codes)]
                if [k for _, k in frame] != codes or {i for i, _ in frame} != {f}:
                    fail("lightlayer_v1.data: frame %d of mode %d is not in the key order of %s" % (f, mode, name))
                    break
    db.close()


def main(program, resources):
    check_skin(os.path.join(program, "skins", "theme1"), skin.read_manifest(os.path.join(resources, "skin",
                                                                                          "manifest.tsv")))
    for font in FONTS:
        if not os.path.isfile(os.path.join(program, "font", font)):
            fail("font\\%s is missing" % font)
    if not os.path.isdir(os.path.join(program, "firmware")):
        fail("the firmware folder is missing")
    devices = check_config(program)
    named, keyboards = check_layouts(program, devices)
    check_languages(program, named, language.read_ids(os.path.join(resources, "language", "program_ids.txt")))
    check_frames(program, keyboards)
    if faults:
        print("%d fault(s)" % len(faults))
        return 1
    print("ok: the program's data")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: check_data.py <program folder> <resources folder>")
    sys.exit(main(*sys.argv[1:]))
