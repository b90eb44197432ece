"""The supported devices: the device list file, the layout file of every model,
and the geometry that the keyboard and mouse pictures are drawn from.

The key rectangles of the keyboard layouts and the button call-outs of the
mouse layouts come from the same numbers as the pictures, so that what the
program outlines on a picture lies on the key or button drawn there.
"""

import os
from xml.sax.saxutils import quoteattr

SOFTWARE = {
    "caption": "Ostrel Q770",
    "version": "1.0.3",
    "website": "https://www.ostrel.example/",
    "store": "https://store.ostrel.example/",
    "upgrade": "https://update.ostrel.example/q770/",
    "copyright": "Copyright \u00a9 2024 Ostrel. All rights reserved.",
}

# --- Light modes -------------------------------------------------------------
# Feature bits of a mode ("attribute"): 0x01 brightness, 0x02 speed,
# 0x04 direction, 0x20 one colour, 0x40 colour presets, 0x80 six area colours,
# 0x100 per-key colours, 0x200 music, 0x400 screen colour.
# Mode names are language text ids.
KEYBOARD_MODES = [
    # (text id, mode, attribute, preview)
    (400, 1, 0x001, "static"),
    (401, 2, 0x003, "breathing"),
    (402, 3, 0x007, "wave"),
    (403, 4, 0x003, "ripple"),
    (404, 5, 0x003, "raindrops"),
    (405, 6, 0x003, "starlight"),
    (406, 7, 0x003, "reactive"),
    (407, 8, 0x101, None),
    (408, 9, 0x200, None),
    (409, 10, 0x000, "off"),
]

# A mouse's mode 6 is its six-area mode: the program keeps the area colours
# for mode 6.
MOUSE_MODES = [
    (409, 1, 0x000),
    (400, 2, 0x021),
    (401, 3, 0x043),
    (410, 4, 0x003),
    (402, 5, 0x007),
    (411, 6, 0x081),
    (408, 7, 0x200),
    (412, 8, 0x400),
]

# --- Keyboard geometry ---------------------------------------------------------
KEY_UNIT = 34          # pixels per key unit
KEY_GAP = 3            # gap between two key caps
KEYBOARD_ORIGIN = (19, 40)
KEYBOARD_SIZE = (818, 277)

# Rows of (column in units, width in units, HID usage, legend, description).
# The Fn key carries the program's own code 175.
_F = [(0x3A + i, "F%d" % (i + 1)) for i in range(12)]
KEY_ROWS = [
    (0.0, [(0, 1, 0x29, "Esc", "Escape")]
     + [(2 + i, 1, c, n, n) for i, (c, n) in enumerate(_F[0:4])]
     + [(6.5 + i, 1, c, n, n) for i, (c, n) in enumerate(_F[4:8])]
     + [(11 + i, 1, c, n, n) for i, (c, n) in enumerate(_F[8:12])]
     + [(15.5, 1, 0x46, "PrtSc", "Print Screen"), (16.5, 1, 0x47, "ScrLk", "Scroll Lock"),
        (17.5, 1, 0x48, "Pause", "Pause")]),
    (1.5, [(0, 1, 0x35, "`", "Grave accent")]
     + [(1 + i, 1, 0x1E + i, str((i + 1) % 10), str((i + 1) % 10)) for i in range(10)]
     + [(11, 1, 0x2D, "-", "Minus"), (12, 1, 0x2E, "=", "Equals"), (13, 2, 0x2A, "Back", "Backspace"),
        (15.5, 1, 0x49, "Ins", "Insert"), (16.5, 1, 0x4A, "Home", "Home"), (17.5, 1, 0x4B, "PgUp", "Page Up"),
        (19, 1, 0x53, "Num", "Num Lock"), (20, 1, 0x54, "/", "Keypad /"), (21, 1, 0x55, "*", "Keypad *"),
        (22, 1, 0x56, "-", "Keypad -")]),
    (2.5, [(0, 1.5, 0x2B, "Tab", "Tab")]
     + [(1.5 + i, 1, c, n, n) for i, (c, n) in enumerate(
         [(0x14, "Q"), (0x1A, "W"), (0x08, "E"), (0x15, "R"), (0x17, "T"), (0x1C, "Y"), (0x18, "U"),
          (0x0C, "I"), (0x12, "O"), (0x13, "P")])]
     + [(11.5, 1, 0x2F, "[", "Left bracket"), (12.5, 1, 0x30, "]", "Right bracket"),
        (13.5, 1.5, 0x31, "\\", "Backslash"),
        (15.5, 1, 0x4C, "Del", "Delete"), (16.5, 1, 0x4D, "End", "End"), (17.5, 1, 0x4E, "PgDn", "Page Down"),
        (19, 1, 0x5F, "7", "Keypad 7"), (20, 1, 0x60, "8", "Keypad 8"), (21, 1, 0x61, "9", "Keypad 9"),
        (22, 1, 0x57, "+", "Keypad +", 2)]),
    (3.5, [(0, 1.75, 0x39, "Caps", "Caps Lock")]
     + [(1.75 + i, 1, c, n, n) for i, (c, n) in enumerate(
         [(0x04, "A"), (0x16, "S"), (0x07, "D"), (0x09, "F"), (0x0A, "G"), (0x0B, "H"), (0x0D, "J"),
          (0x0E, "K"), (0x0F, "L")])]
     + [(10.75, 1, 0x33, ";", "Semicolon"), (11.75, 1, 0x34, "'", "Apostrophe"),
        (12.75, 2.25, 0x28, "Enter", "Enter"),
        (19, 1, 0x5C, "4", "Keypad 4"), (20, 1, 0x5D, "5", "Keypad 5"), (21, 1, 0x5E, "6", "Keypad 6")]),
    (4.5, [(0, 2.25, 0xE1, "Shift", "Left Shift")]
     + [(2.25 + i, 1, c, n, n) for i, (c, n) in enumerate(
         [(0x1D, "Z"), (0x1B, "X"), (0x06, "C"), (0x19, "V"), (0x05, "B"), (0x11, "N"), (0x10, "M")])]
     + [(9.25, 1, 0x36, ",", "Comma"), (10.25, 1, 0x37, ".", "Period"), (11.25, 1, 0x38, "/", "Slash"),
        (12.25, 2.75, 0xE5, "Shift", "Right Shift"), (16.5, 1, 0x52, "Up", "Up arrow"),
        (19, 1, 0x59, "1", "Keypad 1"), (20, 1, 0x5A, "2", "Keypad 2"), (21, 1, 0x5B, "3", "Keypad 3"),
        (22, 1, 0x58, "Enter", "Keypad Enter", 2)]),
    (5.5, [(0, 1.25, 0xE0, "Ctrl", "Left Ctrl"), (1.25, 1.25, 0xE3, "Win", "Left Windows"),
           (2.5, 1.25, 0xE2, "Alt", "Left Alt"), (3.75, 6.25, 0x2C, "Space", "Space"),
           (10, 1.25, 0xE6, "Alt", "Right Alt"), (11.25, 1.25, 0xAF, "Fn", "Fn"),
           (12.5, 1.25, 0x65, "Menu", "Menu"), (13.75, 1.25, 0xE4, "Ctrl", "Right Ctrl"),
           (15.5, 1, 0x50, "Left", "Left arrow"), (16.5, 1, 0x51, "Down", "Down arrow"),
           (17.5, 1, 0x4F, "Right", "Right arrow"),
           (19, 2, 0x62, "0", "Keypad 0"), (21, 1, 0x63, ".", "Keypad .")]),
]


class Key:
    def __init__(self, index, row, col, code, name, desc, rect):
        self.index, self.row, self.col, self.code = index, row, col, code
        self.name, self.desc = name, desc
        self.rect = rect    # (x, y, w, h) in picture pixels


def keyboard_keys():
    """Every key of the keyboards in layout order, with its picture rectangle."""
    ox, oy = KEYBOARD_ORIGIN
    keys = []
    for row, (top, items) in enumerate(KEY_ROWS):
        for position, item in enumerate(items):
            col, units, code, name, desc = item[:5]
            rows = item[5] if len(item) > 5 else 1
            x0 = ox + int(round(col * KEY_UNIT))
            x1 = ox + int(round((col + units) * KEY_UNIT)) - KEY_GAP
            y0 = oy + int(round(top * KEY_UNIT))
            y1 = oy + int(round((top + rows) * KEY_UNIT)) - KEY_GAP
            keys.append(Key(len(keys), row, position, code, name, desc, (x0, y0, x1 - x0, y1 - y0)))
    return keys


# --- Mice ------------------------------------------------------------------------
MOUSE_SIZE = (200, 380)
# The mouse picture stands at x 650 of the window, the call-out control at
# x 550, both from y 60: a picture point (x, y) is the call-out point (x + 100, y).
CALLOUT_OFFSET = (100, 0)

# Mouse buttons: the five programmable buttons, left to back. Names and
# function descriptions are language text ids.
MOUSE_BUTTONS = [
    # (name text, key value, function text, function type, function value)
    (860, 208, 820, 5, 208),
    (861, 209, 821, 5, 209),
    (862, 210, 822, 5, 210),
    (863, 211, 823, 5, 211),
    (864, 212, 824, 5, 212),
]


class Mouse:
    """A mouse model: its picture style and where its buttons lie on it."""

    def __init__(self, style, anchors):
        self.style = style
        # Button anchor points on the picture, in MOUSE_BUTTONS order.
        self.anchors = anchors

    def callouts(self):
        """(direction, a, b, c) for each button: the leader line runs from
        (a, c) to (b, c); direction 1 puts the dot at (a, c) and the label to
        the right of (b, c), 0 the dot at (b, c) and the label left of (a, c)."""
        out = []
        for (x, y), side in zip(self.anchors, ("L", "R", "R", "L", "L")):
            cx, cy = x + CALLOUT_OFFSET[0], y + CALLOUT_OFFSET[1]
            if side == "R":
                out.append((1, cx, 310, cy))
            else:
                out.append((0, 90, cx, cy))
        return out


class Device:
    def __init__(self, kind, name, dtype, vid, pid, layout, picture, firmware, model=None):
        self.kind, self.name, self.type, self.vid, self.pid = kind, name, dtype, vid, pid
        self.layout, self.picture, self.firmware, self.model = layout, picture, firmware, model


DEVICES = [
    Device("keyboard", "Q770 K1 Keyboard", 150, 0x3A5C, 0x1150, "Q770_K1", "q770_k1.png",
           ("Q770K1_Update.exe", "105"), "k1"),
    Device("keyboard", "Q770 K2 Keyboard", 300, 0x3A5D, 0x2300, "Q770_K2", "q770_k2.png",
           ("Q770K2_Update.exe", "112"), "k2"),
    Device("mouse", "Q770 Gaming Mouse", 650, 0x3A6E, 0x6650, "Q770_M650", "q770_m650.png",
           ("Q770M_Update.exe", "108"),
           Mouse("classic", [(62, 58), (138, 50), (100, 90), (15, 182), (15, 226)])),
    Device("mouse", "Q770 Air Mouse", 700, 0x3A6F, 0x7700, "Q770_M700", "q770_m700.png",
           ("Q770Air_Update.exe", "102"),
           Mouse("air", [(64, 60), (136, 52), (100, 92), (19, 178), (19, 220)])),
    Device("mouse", "Q770 Pro Mouse", 720, 0x3A70, 0x7720, "Q770_M720", "q770_m720.png",
           ("Q770Pro_Update.exe", "100"),
           Mouse("pro", [(60, 56), (140, 48), (100, 88), (11, 188), (11, 234)])),
]

KEYBOARD_POSITION = (362, 130)   # where the keyboard pages show the picture, right of their left column


def _element(name, attrs, children=None, indent=0):
    pad = "\t" * indent  # lines end in CR LF, as Windows data files do
    text = " ".join("%s=%s" % (k, quoteattr(str(v))) for k, v in attrs)
    opening = "%s<%s%s" % (pad, name, " " + text if text else "")
    if not children:
        return opening + "/>\r\n"
    return opening + ">\r\n" + "".join(children) + "%s</%s>\r\n" % (pad, name)


def config_xml():
    entries = [_element(d.kind, [("name", d.name), ("type", d.type), ("vid", "%04X" % d.vid),
                                 ("pid", "%04X" % d.pid), ("layout_file", d.layout)], indent=2)
               for d in sorted(DEVICES, key=lambda d: d.kind != "keyboard")]
    software = [
        _element("website", [("url", SOFTWARE["website"])], indent=2),
        _element("store", [("url", SOFTWARE["store"])], indent=2),
        _element("upgrade", [("url", SOFTWARE["upgrade"])], indent=2),
        _element("copyright", [("info", SOFTWARE["copyright"])], indent=2),
    ]
    root = _element("config", [], [
        _element("device.info", [], entries, indent=1),
        _element("software", [("caption", SOFTWARE["caption"]), ("version", SOFTWARE["version"])],
                 software, indent=1),
    ])
    return '<?xml version="1.0" encoding="UTF-8"?>\r\n' + root


def _light(device):
    keyboard = device.kind == "keyboard"
    modes = [(m[0], m[1], m[2]) for m in (KEYBOARD_MODES if keyboard else MOUSE_MODES)]
    infos = [_element("info", [("name", n), ("mode", m), ("attribute", a)], indent=2) for n, m, a in modes]
    return _element("light", [("default_mode", 3 if keyboard else 4), ("default_brightness", 4),
                              ("default_speed", 2), ("brightness_max", 4), ("speed_max", 4),
                              ("rgb_keyboard", 1 if keyboard else 0), ("show_sleeptime", 0)],
                    infos, indent=1)


def layout_xml(device):
    firmware_file, firmware_version = device.firmware
    children = [
        _element("function", [("value", 127 if device.kind == "keyboard" else 0)], indent=1),
        _element("firmware", [("url", SOFTWARE["upgrade"] + "firmware/" + device.layout.lower() + "/"),
                              ("file", firmware_file), ("version", firmware_version)], indent=1),
        _light(device),
    ]
    if device.kind == "mouse":
        keys = []
        for (name, value, desc, ftype, fvalue), (direction, a, b, c) in zip(MOUSE_BUTTONS,
                                                                            device.model.callouts()):
            keys.append(_element("key", [("name", name), ("key_value", value), ("direction", direction),
                                         ("rect", "%d#%d#%d" % (a, b, c)), ("func_desc", desc),
                                         ("func_type", ftype), ("func_value", fvalue)], indent=2))
        children.append(_element("mouse_image", [("file_name", device.picture)], indent=1))
        children.append(_element("mouse_key", [], keys, indent=1))
    else:
        items = [_element("key", [("code", "%02X" % k.code), ("name", k.name), ("desc", k.desc),
                                  ("rect", "%d#%d#%d#%d" % k.rect), ("key_index", k.index),
                                  ("light_index", k.index), ("icon", ""),
                                  ("row_col", "%d#%d" % (k.row, k.col))], indent=3)
                 for k in keyboard_keys()]
        x, y = KEYBOARD_POSITION
        children.append(_element("Keyboard", [("xpos", x), ("ypos", y), ("width", KEYBOARD_SIZE[0]),
                                              ("height", KEYBOARD_SIZE[1]), ("image", device.picture)],
                                 [_element("KeyItems", [], items, indent=2)], indent=1))
    return '<?xml version="1.0" encoding="UTF-8"?>\r\n' + _element("device.info", [], children)


def named_text_ids():
    """The language text ids that the layout files name: light modes, mouse
    buttons and their functions."""
    ids = {m[0] for m in KEYBOARD_MODES} | {m[0] for m in MOUSE_MODES}
    for name, _, desc, _, _ in MOUSE_BUTTONS:
        ids.update((name, desc))
    return ids


def write_descriptions(out):
    """Writes config.xml and layouts/<layout>.xml under `out`."""
    os.makedirs(os.path.join(out, "layouts"), exist_ok=True)
    with open(os.path.join(out, "config.xml"), "w", encoding="utf-8", newline="") as f:
        f.write(config_xml())
    for device in DEVICES:
        with open(os.path.join(out, "layouts", device.layout + ".xml"), "w", encoding="utf-8", newline="") as f:
            f.write(layout_xml(device))
