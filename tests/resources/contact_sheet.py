"""Contact sheet of the installed skin, for looking at the images.

    python3 contact_sheet.py <manifest> <program folder> <sheet.png> <rsvg-convert>

The upper part shows every image of the manifest at its own size, frame by
frame. The lower part shows the images as the controls draw them: stretched
with the nine-part rules at the sizes the pages place them, the slider's
bands, check and radio boxes beside a caption, the device rows, the mouse
pictures with the call-outs of their layouts and the keyboards with the
outlines of their key rectangles. Texts come from the English language file.
"""

import base64
import os
import re
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "gen"))
import pngio  # noqa: E402
import skin  # noqa: E402

WIDTH = 1500
BACK = "#0e1114"


class Sheet:
    def __init__(self, program):
        self.program = program
        self.skin = os.path.join(program, "skins", "theme1")
        self.parts = []
        self.y = 20
        self.cache = {}

    def href(self, name):
        if name not in self.cache:
            path = os.path.join(self.skin, *name.replace("\\", "/").split("/"))
            with open(path, "rb") as f:
                raw = f.read()
            if name.endswith(".gif"):
                mime, size = "image/gif", struct.unpack("<HH", raw[6:10])
            else:
                image = pngio.read(path)
                mime, size = "image/png", (image.width, image.height)
            self.cache[name] = ("data:%s;base64,%s" % (mime, base64.b64encode(raw).decode("ascii")),) + size
        return self.cache[name]

    def add(self, text):
        self.parts.append(text)

    def label(self, x, y, content, size=11, fill="#8a9098", anchor="start", weight=600):
        content = content.replace("&", "&amp;").replace("<", "&lt;")
        self.add('<text x="%g" y="%g" font-family="Open Sans" font-size="%g" font-weight="%d" fill="%s" '
                 'text-anchor="%s">%s</text>' % (x, y, size, weight, fill, anchor, content))

    def heading(self, content):
        self.y += 14
        self.label(20, self.y, content, size=15, fill="#e6e6e6", weight=700)
        self.y += 14

    def piece(self, name, sx, sy, sw, sh, dx, dy, dw, dh):
        """The source rectangle of an image drawn into the destination one."""
        if sw <= 0 or sh <= 0 or dw <= 0 or dh <= 0:
            return
        uri, width, height = self.href(name)
        self.add('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%g %g %g %g" preserveAspectRatio="none">'
                 '<image href="%s" width="%d" height="%d"/></svg>'
                 % (dx, dy, dw, dh, sx, sy, sw, sh, uri, width, height))

    def nine(self, name, sx, sy, sw, sh, dx, dy, dw, dh, l, t, r, b):
        """The library's nine-part drawing with four margins."""
        cols = ((0, l, 0, l), (l, sw - l - r, l, dw - l - r), (sw - r, r, dw - r, r))
        rows = ((0, t, 0, t), (t, sh - t - b, t, dh - t - b), (sh - b, b, dh - b, b))
        for csx, csw, cdx, cdw in cols:
            for rsy, rsh, rdy, rdh in rows:
                self.piece(name, sx + csx, sy + rsy, csw, rsh, dx + cdx, dy + rdy, cdw, rdh)


def language(program):
    with open(os.path.join(program, "language", "1033.lan"), "rb") as f:
        data = f.read().decode("utf-16")
    texts = {}
    for line in data.splitlines():
        m = re.match(r"(\d+)=(.*)$", line)
        if m:
            texts[int(m.group(1))] = m.group(2)
    return texts


def originals(sheet, entries):
    sheet.heading("Every image of the skin, frame by frame (frame number over each frame)")
    x, row_height = 20, 0
    for e in entries:
        if e.layout in ("gif", "ico") or e.width > 400:
            continue
        span = e.width * e.frames + 8 * (e.frames - 1) if e.layout != "stacked" else e.width
        tall = e.height if e.layout != "stacked" else e.height * e.frames + 8 * (e.frames - 1)
        span = max(span, 90, len(e.file) * 6)
        if x + span > WIDTH - 20:
            x, sheet.y = 20, sheet.y + row_height + 34
            row_height = 0
        sheet.label(x, sheet.y + 10, e.file, size=9)
        for i in range(e.frames):
            if e.layout == "stacked":
                fx, fy = x, sheet.y + 16 + i * (e.height + 8)
                sheet.piece(e.file, 0, i * e.height, e.width, e.height, fx, fy, e.width, e.height)
            else:
                fx, fy = x + i * (e.width + 8), sheet.y + 16
                sheet.piece(e.file, i * e.width, 0, e.width, e.height, fx, fy, e.width, e.height)
                if e.frames > 1:
                    sheet.label(fx + e.width / 2.0, fy + e.height + 9, str(i), size=8, anchor="middle")
        row_height = max(row_height, tall + 22)
        x += span + 24
    sheet.y += row_height + 40


def placed(sheet, texts):
    sheet.heading("As the controls place them")
    y = sheet.y
    # Push buttons (nine-part, 8-pixel corners) in their four looks.
    for row, (w, h, caption) in enumerate(((220, 36, texts[153]), (110, 35, texts[311]), (120, 30, texts[329]))):
        for state in range(4):
            x = 20 + state * (w + 12)
            sheet.nine("btn_apply.png", 48 * state, 0, 48, 36, x, y + row * 44, w, h, 8, 8, 8, 8)
            sheet.label(x + w / 2.0, y + row * 44 + h / 2.0 + 6, caption, size=18,
                        fill="#ffffff" if state < 3 else "#808080", anchor="middle")
    # Combo boxes (grey under the left part, margins 6, 6, 32, 6).
    for row, (w, h, caption) in enumerate(((220, 38, "English"), (260, 30, texts[207]))):
        for state in range(4):
            x = 20 + state * (w + 12)
            yy = y + 140 + row * 46
            sheet.add('<rect x="%d" y="%d" width="%d" height="%d" fill="#636363"/>' % (x, yy, w - 30, h))
            sheet.nine("img_combobox.png", 80 * state, 0, 80, 30, x, yy, w, h, 6, 6, 32, 6)
            sheet.label(x + 3, yy + h / 2.0 + 6, caption, size=18, fill="#ffffff" if state < 3 else "#808080")
    # Edits (nine-part, 4-pixel corners), and the DPI stages' body.
    for state in range(4):
        x = 20 + state * 290
        yy = y + 240
        sheet.nine("img_edit.png", 40 * state, 0, 40, 30, x, yy, 260, 30, 4, 4, 4, 4)
        sheet.label(x + 130, yy + 20, "Ctrl + C", size=16, fill="#ffffff" if state < 3 else "#808080",
                    anchor="middle")
        sheet.nine("img_edit.png", 40 * state, 0, 40, 30, x, yy + 40, 60, 30, 4, 4, 4, 4)
        sheet.label(x + 30, yy + 60, "255", size=16, fill="#ffffff", anchor="middle")
    for stage in range(2):
        x, yy = 20 + stage * 180, y + 320
        sheet.nine("img_edit.png", 40 * stage, 0, 40, 30, x + 2, yy + 35, 136, 20, 4, 4, 4, 4)
        sheet.label(x + 80, yy + 28, "DPI %d" % (stage + 1), size=13, fill="#ffffff", anchor="middle")
        sheet.label(x + 70, yy + 50, "1200", size=13, fill="#ffffff" if stage == 0 else "#10a8ff", anchor="middle")
        sheet.add('<rect x="%d" y="%d" width="20" height="20" fill="%s"/>' % (x + 140, yy + 35,
                                                                              ("#ff0000", "#ff8000")[stage]))
    # Sliders as they draw their normal, hover and pressed bands: the empty
    # track, the filled part up to the thumb, the thumb, and the value text.
    for row, (w, h, pos, top, states) in enumerate(((420, 30, 5, 18, 1), (200, 30, 9, 19, 3),
                                                    (236, 50, 2, 3, 3))):
        for state in range(states):
            x, yy = 400 + state * (w + 16), y + 320 + row * 56
            m = (w - 16) * pos // top
            sheet.piece("img_slider_back.png", 0, 16, 200, 16, x + 3, yy + 5, w - 6, 16)
            sheet.piece("img_slider_back.png", 0, 0, 200, 16, x + 3, yy + 2, m + 10, 16)
            sheet.piece("img_thumb.png", 16 * state, 0, 16, 27, x + m, yy - 1, 16, 27)
            if h == 50:
                sheet.label(x + w / 2.0, yy + h - 5, str(pos), size=18, fill="#ffffff", anchor="middle")
    # Check boxes and radio buttons with their captions, eight looks.
    yy = y + 500
    for kind, name, caption in (("checkbox", "btn_checkbox.png", texts[151]), ("radio", "btn_radiobox.png",
                                                                              texts[317])):
        for state in range(8):
            x = 20 + (state % 4) * 230
            row = state // 4
            sheet.piece(name, 20 * state, 0, 20, 20, x, yy + row * 34 + 5, 20, 20)
            sheet.label(x + 28, yy + row * 34 + 21, caption, size=18,
                        fill="#808080" if state in (3, 7) else "#ffffff")
        yy += 76
    # The colour buttons: the multicolour image drawn whole into each cell,
    # with the frames the button draws over its hover, pressed and disabled cells.
    for state in range(4):
        x = 960 + state * 44
        sheet.piece("btn_colorful.png", 0, 0, 128, 32, x, yy - 60, 32, 32)
        edge = ("", "#3caf36", "#3caf36", "#808080")[state]
        if edge:
            sheet.add('<rect x="%g" y="%g" width="31" height="31" fill="none" stroke="%s"/>'
                      % (x + 0.5, yy - 59.5, edge))
    # Device rows as the home page lists them, and the list entries.
    yy += 10
    for row, (frame, name) in enumerate(((0, "Q770 Gaming Mouse"), (3, "Q770 K1 Keyboard"))):
        sheet.piece("img_device_state.png", 350 * frame, 0, 350, 38, 20, yy + row * 43, 350, 38)
        sheet.label(195, yy + row * 43 + 26, name, size=20, weight=700,
                    fill="#10a8ff" if frame == 0 else "#808080", anchor="middle")
    for row in range(3):
        x, ly = 420, yy + row * 30
        if row == 1:
            sheet.add('<rect x="%d" y="%d" width="268" height="30" fill="#10a8ff"/>' % (x + 1, ly))
        sheet.piece("icon/icon_circle.png", 14 * (row == 1), 0, 14, 14, x + 8, ly + 8, 14, 14)
        sheet.label(x + 30, ly + 21, "%s %d" % (texts[65], row + 1), size=18, fill="#e6e6e6")
    sheet.y = yy + 110


def devices_placed(sheet, texts):
    sheet.heading("Device pictures with the call-outs and key rectangles of their layouts")
    layouts = os.path.join(sheet.program, "layouts")
    config = ET.parse(os.path.join(sheet.program, "config.xml")).getroot()
    x, top = 20, sheet.y
    for mouse in config.iter("mouse"):
        layout = ET.parse(os.path.join(layouts, mouse.get("layout_file") + ".xml")).getroot()
        picture = "mouse/" + layout.find("mouse_image").get("file_name")
        sheet.add('<rect x="%d" y="%d" width="500" height="360" fill="none" stroke="#2b3036"/>' % (x, top))
        sheet.piece(picture, 0, 0, 200, 380, x + 100, top, 200, 380)
        for i, key in enumerate(layout.find("mouse_key").iter("key")):
            a, b, c = (int(v) for v in key.get("rect").split("#"))
            lit = i == 0
            colour = "#ffffff" if lit else "#6d6d6d"
            dot = (a, c) if key.get("direction") == "1" else (b, c)
            sheet.add('<path d="M%d %d.5H%d" stroke="%s"/>' % (x + a, top + c, x + b, colour))
            sheet.add('<circle cx="%d" cy="%d" r="2" fill="%s"/>' % (x + dot[0], top + dot[1], colour))
            lx = b + 1 if key.get("direction") == "1" else a - 67
            sheet.nine("img_key_bkg.png", 66 * lit, 0, 66, 26, x + lx, top + c - 13, 66, 26, 6, 6, 6, 6)
            name = texts.get(int(key.get("name")), "?")
            sheet.label(x + lx + 33, top + c + 6, name, size=18, fill="#050505" if lit else "#ffffff",
                        anchor="middle")
        sheet.label(x, top + 395, "%s (%s)" % (mouse.get("name"), mouse.get("type")), size=11)
        x += 500 + 20
    sheet.y = top + 420
    for keyboard in config.iter("keyboard"):
        layout = ET.parse(os.path.join(layouts, keyboard.get("layout_file") + ".xml")).getroot()
        board = layout.find("Keyboard")
        w, h = int(board.get("width")), int(board.get("height"))
        sheet.piece("keyboard/" + board.get("image"), 0, 0, w, h, 20, sheet.y, w, h)
        for key in board.iter("key"):
            kx, ky, kw, kh = (int(v) for v in key.get("rect").split("#"))
            sheet.add('<rect x="%d" y="%d" width="%d" height="%d" rx="%g" fill="none" stroke="#10a8ff" '
                      'stroke-width="2" stroke-opacity=".9"/>' % (20 + kx, sheet.y + ky, kw, kh, kw / 24.0))
        sheet.label(20 + w + 16, sheet.y + 20, "%s (%s)" % (keyboard.get("name"), keyboard.get("type")), size=11)
        sheet.y += h + 16


def _icon_images(path):
    """The images of an icon file as PNG data: PNG entries as they are, DIB
    entries turned into PNG."""
    with open(path, "rb") as f:
        raw = f.read()
    count = struct.unpack("<H", raw[4:6])[0]
    out = []
    for i in range(count):
        w, h, _, _, _, _, size, offset = struct.unpack("<BBBBHHII", raw[6 + 16 * i:22 + 16 * i])
        blob = raw[offset:offset + size]
        if blob[:8] == pngio.SIGNATURE:
            out.append((256, blob))
            continue
        w = w or 256
        stride = w * 4
        rows = [blob[40 + (w - 1 - y) * stride:40 + (w - y) * stride] for y in range(w)]
        with tempfile.NamedTemporaryFile(suffix=".png", delete=False) as f:
            name = f.name
        pngio.write(name, w, w, lambda x, y: (rows[y][x * 4 + 2], rows[y][x * 4 + 1], rows[y][x * 4], rows[y][x * 4 + 3]))
        with open(name, "rb") as f:
            out.append((w, f.read()))
        os.remove(name)
    return out


def animations(sheet, entries):
    sheet.heading("Animations (first frame) and the program icon at each of its sizes")
    x = 20
    for e in entries:
        if e.layout == "gif":
            sheet.piece(e.file, 0, 0, e.width, e.height, x, sheet.y, e.width, e.height)
            sheet.label(x, sheet.y + e.height + 14, "%s, %d frames" % (e.file, e.frames), size=9)
            x += e.width + 30
        elif e.layout == "ico":
            for size, png in _icon_images(os.path.join(sheet.skin, e.file)):
                uri = "data:image/png;base64," + base64.b64encode(png).decode("ascii")
                sheet.add('<image href="%s" x="%d" y="%d" width="%d" height="%d"/>' % (uri, x, sheet.y, size, size))
                x += size + 16
    sheet.y += 280


class Window:
    """A 1200 x 720 main window at an offset of the sheet, drawn the way the
    frame and page layouts place their controls."""

    W, H = 1200, 720

    def __init__(self, sheet, title):
        self.sheet = sheet
        sheet.heading(title)
        self.x, self.y = 20, sheet.y
        sheet.piece("main_bkg.png", 0, 0, self.W, self.H, self.x, self.y, self.W, self.H)
        for r in ((0, 0, 1, self.H), (self.W - 1, 0, self.W, self.H), (0, 0, self.W, 1), (0, self.H - 1, self.W, self.H)):
            self.area(r, "#c8c8c8", 0.5)
        for i, name in enumerate(("main_sysbtn_close.png", "main_sysbtn_min.png", "main_sysbtn_website.png")):
            self.image(name, 0, (self.W - 60 - 50 * i, 10, 30, 30))
        self.text((self.W // 2 - 150, 10, self.W // 2 + 150, 40), "Ostrel Q770", 25, "#ffffff", True, "middle")
        sheet.y += self.H + 20

    def area(self, r, colour="#373737", opacity=0.8):
        self.sheet.add('<rect x="%d" y="%d" width="%d" height="%d" fill="%s" fill-opacity="%g"/>'
                       % (self.x + r[0], self.y + r[1], r[2] - r[0], r[3] - r[1], colour, opacity))

    def image(self, name, frame, r):
        self.sheet.piece(name, frame * r[2], 0, r[2], r[3], self.x + r[0], self.y + r[1], r[2], r[3])

    def text(self, r, content, size=18, colour="#ffffff", bold=False, anchor="start"):
        x = r[0] if anchor == "start" else (r[0] + r[2]) / 2.0
        self.sheet.label(self.x + x, self.y + (r[1] + r[3]) / 2.0 + size * 0.36, content, size=size, fill=colour,
                         anchor=anchor, weight=700 if bold else 600)

    def nine(self, name, frame, fw, fh, r, m):
        self.sheet.nine(name, frame * fw, 0, fw, fh, self.x + r[0], self.y + r[1], r[2] - r[0], r[3] - r[1], *m)

    def button(self, r, caption, state=0):
        self.nine("btn_apply.png", state, 48, 36, r, (8, 8, 8, 8))
        self.text(r, caption, 18, "#ffffff" if state < 3 else "#808080", False, "middle")

    def combo(self, r, caption):
        self.area((r[0], r[1], r[2] - 30, r[3]), "#636363", 1)
        self.nine("img_combobox.png", 0, 80, 30, r, (6, 6, 32, 6))
        self.text((r[0] + 3, r[1], r[2], r[3]), caption)

    def box(self, name, frame, r, caption, size=20):
        top = r[1] + (r[3] - r[1] - size) // 2
        self.image(name, frame, (r[0], top, size, size))
        if caption:
            self.text((r[0] + size + 8, r[1], r[2], r[3]), caption)

    def slider(self, r, pos, low, high):
        w = r[2] - r[0]
        m = (w - 16) * (pos - low) // (high - low)
        s = self.sheet
        s.piece("img_slider_back.png", 0, 16, 200, 16, self.x + r[0] + 3, self.y + r[1] + 5, w - 6, 16)
        s.piece("img_slider_back.png", 0, 0, 200, 16, self.x + r[0] + 3, self.y + r[1] + 2, m + 10, 16)
        s.piece("img_thumb.png", 0, 0, 16, 27, self.x + r[0] + m, self.y + r[1] - 1, 16, 27)

    def tabs(self, names, selected):
        for i, name in enumerate(names):
            self.image(name, 2 if i == selected else 0, (1, 60 + 60 * i, 60, 60))

    def page_header(self, title, icon):
        self.area((1, 1, 330, 50))
        self.area((350, 1, self.W - 1, 50))
        self.text((60, 10, 240, 40), title, 22)
        self.image(icon, 0, (360, 6, 40, 40))

    def profiles(self, r, names, selected):
        self.area(r)
        for i, name in enumerate(names):
            top = r[1] + 30 * i
            if i == selected:
                self.area((r[0] + 1, top, r[2] - 1, top + 30), "#10a8ff", 1)
            self.image("icon/icon_circle.png", int(i == selected), (r[0] + 8, top + 8, 14, 14))
            self.text((r[0] + 30, top, r[2], top + 30), name, 18, "#e6e6e6")


MOUSE_TABS = ("icon/tab_home.png", "icon/tab_mousekey.png", "icon/tab_macro.png", "icon/tab_mousedpi.png",
              "icon/tab_config.png")


def home_page(sheet, texts, config):
    w = Window(sheet, "Mock-up of the home page, as the frame places its controls")
    w.image("logo/logo.png", 0, (360, 6, 90, 40))
    w.image("logo/bg_logo1.png", 0, (510, 100, 180, 120))
    x = (w.W - 350) // 2
    w.text((x, 280, x + 350, 318), texts[60], 20, "#c8c8c8", True, "middle")
    for i, device in enumerate(list(config.iter("mouse"))[:2] + list(config.iter("keyboard"))[:1]):
        frame = 3 if i == 2 else 0
        w.image("img_device_state.png", frame, (x, 318 + 43 * i, 350, 38))
        w.text((x, 318 + 43 * i, x + 350, 356 + 43 * i), device.get("name"), 20, "#10a8ff" if frame == 0 else "#808080",
               True, "middle")
    w.text((10, w.H - 40, 170, w.H - 5), "Ver: 1.0.3", 18, "#969696", True)
    w.text((w.W // 2 - 350, w.H - 40, w.W // 2 + 350, w.H - 5), "Copyright \u00a9 2024 Ostrel. All rights reserved.",
           18, "#969696", False, "middle")


def mouse_key_page(sheet, texts, program, layout_file):
    w = Window(sheet, "Mock-up of the mouse key page")
    H = w.H
    w.page_header(texts[51], "icon/icon_mousekey.png")
    w.tabs(MOUSE_TABS, 1)
    w.image("imgbtn_import.png", 0, (90, 55, 30, 30))
    w.image("imgbtn_export.png", 1, (140, 55, 30, 30))
    w.profiles((60, 90, 330, H - 1), ["%s %d" % (texts[65], i) for i in (1, 2, 3)], 0)
    w.area((350, H - 290, w.W - 1, H - 1))
    layout = ET.parse(os.path.join(program, "layouts", layout_file + ".xml")).getroot()
    picture = "mouse/" + layout.find("mouse_image").get("file_name")
    w.image(picture, 0, (650, 60, 200, 380))
    keys = list(layout.find("mouse_key").iter("key"))
    for i, key in enumerate(keys):
        a, b, c = (int(v) for v in key.get("rect").split("#"))
        lit = i == 0
        colour = "#ffffff" if lit else "#6d6d6d"
        right = key.get("direction") == "1"
        dot = (a, c) if right else (b, c)
        sheet.add('<path d="M%d %d.5H%d" stroke="%s"/>' % (w.x + 550 + a, w.y + 60 + c, w.x + 550 + b, colour))
        sheet.add('<circle cx="%d" cy="%d" r="2" fill="%s"/>' % (w.x + 550 + dot[0], w.y + 60 + dot[1], colour))
        left = b + 1 if right else a - 67
        r = (550 + left, 60 + c - 13, 550 + left + 66, 60 + c + 13)
        w.nine("img_key_bkg.png", int(lit), 66, 26, r, (6, 6, 6, 6))
        w.text(r, texts[int(key.get("name"))], 18, "#050505" if lit else "#ffffff", False, "middle")
    w.text((400, H - 290, 580, H - 260), texts[830])
    for i, key in enumerate(keys):
        top = H - 260 + 32 * i
        w.area((400, top, 660, top + 27), "#10a8ff" if i == 0 else "#6d6d6d", 1)
        ink = "#050505" if i == 0 else "#ffffff"
        w.text((410, top, 480, top + 27), texts[int(key.get("name"))], 18, ink)
        w.text((480, top, 660, top + 27), texts[int(key.get("func_desc"))], 18, ink)
    w.text((700, H - 250, 880, H - 220), texts[831])
    w.combo((700, H - 220, 960, H - 190), texts[207])
    w.combo((700, H - 170, 960, H - 140), texts[820])
    w.button((860, H - 65, 960, H - 35), texts[22])


def dpi_page(sheet, texts, program, layout_file):
    w = Window(sheet, "Mock-up of the DPI and pointer page")
    H = w.H
    w.page_header(texts[800], "icon/icon_pointer.png")
    w.tabs(MOUSE_TABS, 3)
    layout = ET.parse(os.path.join(program, "layouts", layout_file + ".xml")).getroot()
    w.image("mouse/" + layout.find("mouse_image").get("file_name"), 0, (650, 60, 200, 380))
    w.area((60, 60, 330, H - 1))
    w.text((80, 120, 280, 150), texts[802])
    for i, rate in enumerate(("1000Hz/1000Hz", "4000Hz/2000Hz", "8000Hz/4000Hz")):
        w.box("btn_radiobox.png", 4 if i == 1 else 0, (80, 150 + 36 * i, 280, 186 + 36 * i), rate)
    w.text((80, H - 400, 280, H - 370), texts[807])
    w.slider((80, H - 370, 280, H - 340), 9, 0, 19)
    w.text((280, H - 370, 310, H - 340), "10")
    w.box("btn_checkbox.png", 4, (80, H - 335, 334, H - 305), texts[808])
    w.text((80, H - 280, 280, H - 250), texts[809])
    w.slider((80, H - 250, 280, H - 220), 3, 0, 11)
    w.text((280, H - 250, 310, H - 220), "3")
    w.box("btn_checkbox.png", 0, (80, H - 215, 280, H - 185), texts[810])
    w.text((80, H - 160, 280, H - 130), texts[811])
    w.slider((80, H - 130, 280, H - 100), 500, 200, 900)
    w.text((280, H - 130, 315, H - 100), "500")
    w.area((350, H - 270, w.W - 1, H - 1))
    w.text((380, H - 260, 580, H - 230), "%s   %d" % (texts[806], 1200))
    colours = ("#ff0000", "#ff8000", "#0000ff", "#00ff00", "#ff00ff", "#ffff00")
    values = (600, 800, 1200, 1600, 2400, 3200)
    for i in range(6):
        x0, y0 = 420 + 180 * (i % 3), H - 220 + 60 * (i // 3)
        state = int(i == 2)
        w.nine("img_edit.png", state, 40, 30, (x0 + 2, y0 + 35, x0 + 138, y0 + 55), (4, 4, 4, 4))
        w.text((x0, y0 + 15, x0 + 160, y0 + 35), "DPI %d" % (i + 1), 13, "#ffffff", False, "middle")
        w.text((x0 + 5, y0 + 37, x0 + 130, y0 + 53), str(values[i]), 13, "#10a8ff" if state else "#ffffff",
               False, "middle")
        w.area((x0 + 140, y0 + 35, x0 + 160, y0 + 55), colours[i], 1)
    w.slider((460, H - 80, 880, H - 50), 5, 0, 18)
    w.text((420, H - 80, 460, H - 50), "50")
    w.text((880, H - 80, 940, H - 50), "26000")


def main(manifest, program, out, rsvg):
    entries = skin.read_manifest(manifest)
    texts = language(program)
    sheet = Sheet(program)
    originals(sheet, entries)
    placed(sheet, texts)
    devices_placed(sheet, texts)
    animations(sheet, entries)
    config = ET.parse(os.path.join(program, "config.xml")).getroot()
    mouse = next(config.iter("mouse")).get("layout_file")
    home_page(sheet, texts, config)
    mouse_key_page(sheet, texts, program, mouse)
    dpi_page(sheet, texts, program, mouse)
    height = int(sheet.y + 20)
    doc = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="100%%" height="100%%" '
           'fill="%s"/>%s</svg>' % (WIDTH, height, BACK, "".join(sheet.parts)))
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(doc)
        name = f.name
    try:
        subprocess.run([rsvg, "--format=png", "-o", out, name], check=True)
    finally:
        os.remove(name)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: contact_sheet.py <manifest> <program folder> <sheet.png> <rsvg-convert>")
    main(*sys.argv[1:])
