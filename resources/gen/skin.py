"""Draws the skin folder skins\\theme1\\ from the table resources/skin/manifest.tsv.

    python3 skin.py <manifest> <output folder> <rsvg-convert>

Each row names a drawer below. Drawers answer SVG text, which rsvg-convert
renders at exactly the frame size the program places (so nothing is scaled);
the colour wheel is computed pixel by pixel, the loading animations become
GIF files and the program icon an ICO file.
"""

import colorsys
import concurrent.futures
import math
import os
import shutil
import subprocess
import sys
import tempfile

import devices
import formats
import icons
import look
import pictures
import pngio
from look import ACCENT, document, rounded, strip


class Entry:
    def __init__(self, fields, line):
        if len(fields) < 6:
            raise ValueError("manifest line %d: expected file, frames, layout, width, height, drawer" % line)
        self.file = fields[0]
        self.frames = int(fields[1])
        self.layout = fields[2]
        self.width = int(fields[3])
        self.height = int(fields[4])
        self.drawer = fields[5]
        self.args = fields[6:]


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if line:
                entries.append(Entry(line.split(), number))
    return entries


# --- Drawers -------------------------------------------------------------------------
# Each takes the entry and answers ("svg", text), ("pixels", function),
# ("gif", [frame svg texts], delay in 1/100 s) or ("ico", [(size, svg text)]).

def background(e):
    w, h = e.width, e.height
    defs = (look.linear("sky", [(0, look.WINDOW_LIGHT), (1, look.WINDOW_DARK)])
            + look.radial("glow", [(0, ACCENT, 0.07), (1, ACCENT, 0)], cx=0.5, cy=0.28, r=0.55)
            + '<pattern id="weave" width="6" height="6" patternUnits="userSpaceOnUse">'
              '<path d="M0 6 6 0" stroke="#ffffff" stroke-opacity=".018" stroke-width="1"/></pattern>')
    body = ('<rect width="%d" height="%d" fill="url(#sky)"/>'
            '<rect width="%d" height="%d" fill="url(#glow)"/>'
            '<rect width="%d" height="%d" fill="url(#weave)"/>'
            # The rail of the tab strip and the line under the top bar.
            '<rect x="1" y="51" width="59" height="%d" fill="#000000" fill-opacity=".22"/>'
            '<path d="M60.5 51V%d" stroke="#ffffff" stroke-opacity=".06"/>'
            '<path d="M1 50.5H%d" stroke="#ffffff" stroke-opacity=".06"/>'
            % (w, h, w, h, w, h, h - 52, h - 1, w - 1))
    return "svg", document(w, h, body, defs)


def glyphbutton(e):
    """A button that is one glyph: grey at rest, white on a soft plate when
    hovered, blue when pressed, dim when disabled."""
    size = e.width
    inset = 1 if size >= 30 else 0
    span = size - 2 * inset
    glyph_size = round(size * (0.62 if size >= 30 else 0.8))

    def frame(i):
        parts = []
        if i == 1:
            parts.append(rounded(inset, inset, span, span, look.RADIUS, fill="#ffffff", extra='fill-opacity=".07"'))
            parts.append(rounded(inset, inset, span, span, look.RADIUS, stroke=ACCENT, width=1))
        elif i == 2:
            parts.append(rounded(inset, inset, span, span, look.RADIUS, fill=ACCENT, extra='fill-opacity=".18"'))
            parts.append(rounded(inset, inset, span, span, look.RADIUS, stroke=ACCENT, width=1))
        offset = (size - glyph_size) / 2.0
        parts.append(icons.glyph(e.args[0], offset, offset, glyph_size, look.GLYPH[i]))
        return "".join(parts)
    return "svg", document(size * e.frames, size, strip(e.frames, size, size, frame))


def _emblem(cx, cy, radius, colour, weight, opacity=1.0):
    """The maker's mark: a hexagon with a bar across, as on the mouse palm."""
    pts = " ".join("%g,%g" % (cx + radius * math.sin(math.radians(a)), cy - radius * math.cos(math.radians(a)))
                   for a in range(0, 360, 60))
    return ('<g fill="none" stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round" '
            'opacity="%g"><polygon points="%s"/><path d="M%g %gH%g"/></g>'
            % (colour, weight, opacity, pts, cx - radius * 0.4, cy, cx + radius * 0.4))


def logo(e):
    body = (_emblem(18, 20, 14, ACCENT, 2.2)
            + look.text(40, 27, 19, "Q770", fill="#ffffff", weight=700, anchor="start"))
    return "svg", document(e.width, e.height, body)


def wordmark(e):
    body = (_emblem(20, 20, 14, ACCENT, 2.2)
            + look.text(44, 27, 19, "OSTREL", fill="#ffffff", weight=700, anchor="start",
                        extra='letter-spacing="3"'))
    return "svg", document(e.width, e.height, body)


def emblem(e):
    """The large, quiet mark over the home page's device list."""
    defs = look.radial("halo", [(0, ACCENT, 0.16), (1, ACCENT, 0)], r=0.5)
    body = ('<ellipse cx="90" cy="44" rx="62" ry="44" fill="url(#halo)"/>'
            + _emblem(90, 44, 30, ACCENT, 3, 0.85)
            + look.text(90, 101, 19, "OSTREL", fill="#8a9098", weight=700, extra='letter-spacing="6"')
            + look.text(90, 116, 10, "Q770 SERIES", fill="#575d65", weight=600, extra='letter-spacing="3"'))
    return "svg", document(e.width, e.height, body, defs)


def appicon(e):
    sizes = [16, 24, 32, 48, 64, 128, 256][:e.frames]
    out = []
    for s in sizes:
        k = s / 32.0
        defs = look.linear("plate", [(0, "#2b3036"), (1, "#121417")])
        body = (rounded(0.5 * k, 0.5 * k, s - k, s - k, 6 * k, fill="url(#plate)",
                        stroke="#05060a", width=max(k, 1))
                + _emblem(s / 2.0, s / 2.0, 10.5 * k, ACCENT, max(2.2 * k, 1.6)))
        out.append((s, document(s, s, body, defs)))
    return "ico", out


def tab(e):
    w, h = e.width, e.height
    glyph_size = 28

    def frame(i):
        parts = []
        if i in (1, 2):
            parts.append(rounded(7, 7, w - 14, h - 14, look.RADIUS, fill="#ffffff" if i == 1 else ACCENT,
                                 extra='fill-opacity="%s"' % (".06" if i == 1 else ".12")))
        if i == 2:
            parts.append('<rect x="1" y="%g" width="3" height="28" rx="1.5" fill="%s"/>' % (h / 2.0 - 14, ACCENT))
        colour = (look.ICON, look.ICON_HOVER, ACCENT, look.ICON_DISABLED)[i]
        parts.append(icons.glyph(e.args[0], (w - glyph_size) / 2.0, (h - glyph_size) / 2.0, glyph_size, colour))
        return "".join(parts)
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame))


def pageicon(e):
    return "svg", document(e.width, e.height, icons.glyph(e.args[0], 4, 4, e.width - 8, ACCENT, 2))


def function(e):
    return "svg", document(e.width, e.height, icons.glyph(e.args[0], 0, 0, e.width, "#e6e6e6"))


def devicerow(e):
    w, h = e.width, e.height
    fills = ("#1b2026", "#20262d", "#17222c", "#141619")
    edges = ("#333a42", ACCENT, ACCENT, "#23272b")
    dots = (ACCENT, ACCENT, ACCENT, "#3a3f45")

    def frame(i):
        return (rounded(0, 0, w, h, look.RADIUS, fill=fills[i])
                + rounded(0, 0, w, h, look.RADIUS, stroke=edges[i], width=1)
                + '<path d="M%g 1.5H%g" stroke="#ffffff" stroke-opacity="%s"/>' % (5, w - 5, ".05" if i < 3 else "0")
                + '<circle cx="18" cy="%g" r="3.5" fill="%s"/>' % (h / 2.0, dots[i]))
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame))


def button(e):
    w, h = e.width, e.height
    tops = ("#2b3036", "#323840", "#142d40", "#1d1f22")
    bottoms = ("#1f2327", "#252a30", "#1a3447", "#18191c")
    edges = look.FACE_EDGE
    defs = "".join(look.linear("face%d" % i, [(0, tops[i]), (1, bottoms[i])]) for i in range(4))

    def frame(i):
        return (rounded(0, 0, w, h, look.RADIUS, fill="url(#face%d)" % i)
                + rounded(0, 0, w, h, look.RADIUS, stroke=edges[i])
                + ('<path d="M6 2.25H%g" stroke="#ffffff" stroke-opacity=".07"/>' % (w - 6) if i in (0, 1) else ""))
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame), defs)


_CHECK = '<path d="M5.5 10.5 8.5 13.5 14.5 7" fill="none" stroke="%s" stroke-width="%g" ' \
         'stroke-linecap="round" stroke-linejoin="round"/>'


def _box_looks():
    """Fill, edge and mark colours of the 8 cells of check boxes and radio
    buttons: normal, hover, pressed, disabled; then the same checked."""
    return [
        (look.FIELD, look.EDGE_LIGHT, None),
        (look.FIELD, ACCENT, None),
        ("#12344a", ACCENT, None),
        (look.FIELD_DISABLED, look.EDGE_DISABLED, None),
        (ACCENT, ACCENT, "#ffffff"),
        (look.ACCENT_BRIGHT, look.ACCENT_PALE, "#ffffff"),
        (look.ACCENT_DEEP, look.ACCENT_DEEP, "#dff2ff"),
        ("#33383e", "#33383e", "#6b7178"),
    ]


def checkbox(e):
    looks = _box_looks()

    def frame(i):
        fill, edge, mark = looks[i]
        parts = [rounded(2, 2, 16, 16, look.RADIUS, fill=fill), rounded(2, 2, 16, 16, look.RADIUS, stroke=edge)]
        if mark:
            parts.append(_CHECK % (mark, 2))
        return "".join(parts)
    return "svg", document(e.width * e.frames, e.height, strip(e.frames, e.width, e.height, frame))


def radio(e):
    looks = _box_looks()

    def frame(i):
        fill, edge, mark = looks[i]
        if mark:
            # A checked radio: a blue ring round a light dot.
            return ('<circle cx="10" cy="10" r="7.25" fill="%s" stroke="%s" stroke-width="1.5"/>'
                    '<circle cx="10" cy="10" r="3.2" fill="%s"/>' % (look.FIELD if i < 7 else fill, edge, mark))
        return '<circle cx="10" cy="10" r="7.25" fill="%s" stroke="%s" stroke-width="1.5"/>' % (fill, edge)
    return "svg", document(e.width * e.frames, e.height, strip(e.frames, e.width, e.height, frame))


def direction(e):
    s = e.width
    faces = [look.RAISED, look.RAISED_HOVER, look.RAISED_PRESSED, look.RAISED_DISABLED,
             "#143a55", "#17476a", "#0f2f45", "#22272c"]
    edges = [look.EDGE, ACCENT, ACCENT, look.EDGE_DISABLED, ACCENT, look.ACCENT_PALE, look.ACCENT_DEEP, "#3a3f45"]
    glyphs = [look.ICON, look.ICON_HOVER, ACCENT, look.ICON_DISABLED, "#ffffff", "#ffffff", "#cfeeff", "#6b7178"]

    def frame(i):
        return (rounded(1, 1, s - 2, s - 2, look.RADIUS, fill=faces[i])
                + rounded(1, 1, s - 2, s - 2, look.RADIUS, stroke=edges[i])
                + icons.glyph(e.args[0], 5, 5, s - 10, glyphs[i]))
    return "svg", document(s * e.frames, s, strip(e.frames, s, s, frame))


def colorful(e):
    """The multicolour choice. The colour button draws this whole image over
    each of its state cells (the code adds their frames), so it is one
    spectrum, four frames wide, with corners that come round when squeezed."""
    w, h = e.width * e.frames, e.height
    hues = ["#ff3b30", "#ff9500", "#ffe000", "#34c759", "#10a8ff", "#5856d6", "#ff2dd1"]
    defs = look.linear("rainbow", [(i / 6.0, c) for i, c in enumerate(hues)], x2=1, y2=0)
    defs += look.linear("sheen", [(0, "#ffffff", 0.22), (0.5, "#ffffff", 0), (1, "#000000", 0.18)])
    rx = look.RADIUS * e.frames
    body = ('<rect width="%d" height="%d" rx="%d" ry="%d" fill="url(#rainbow)"/>'
            '<rect width="%d" height="%d" rx="%d" ry="%d" fill="url(#sheen)"/>' % (w, h, rx, look.RADIUS,
                                                                                   w, h, rx, look.RADIUS))
    return "svg", document(w, h, body, defs)


def combobox(e):
    """The closed face: drawn with 6-pixel margins and a 32-pixel right column,
    which holds the arrow. The library fills the face's left part with grey
    first, so the rounded corners are backed with the page panel's colour."""
    w, h = e.width, e.height
    edges = look.FACE_EDGE
    faces = (look.RAISED, look.RAISED_HOVER, look.RAISED_PRESSED, look.RAISED_DISABLED)
    arrows = (look.ICON, look.ICON_HOVER, ACCENT, look.ICON_DISABLED)

    def frame(i):
        return ('<rect width="%d" height="%d" fill="#2e2f31"/>' % (w, h)
                + rounded(0, 0, w, h, look.RADIUS, fill=faces[i])
                + rounded(0, 0, w, h, look.RADIUS, stroke=edges[i])
                + '<path d="M%g 7V%d" stroke="%s" stroke-opacity=".5"/>' % (w - 31.5, h - 7, edges[i])
                + icons.glyph("chevron_up" if i == 2 else "chevron_down", w - 25, h / 2.0 - 9, 18, arrows[i]))
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame))


def edit(e):
    """A recessed field; also the selected look (frame 1) of the DPI stages
    and the background of a list entry being renamed."""
    w, h = e.width, e.height
    fills = (look.FIELD, look.FIELD, "#0c1620", look.FIELD_DISABLED)
    edges = (look.EDGE, ACCENT, ACCENT, look.EDGE_DISABLED)

    def frame(i):
        parts = [rounded(0, 0, w, h, look.RADIUS, fill=fills[i]), rounded(0, 0, w, h, look.RADIUS, stroke=edges[i])]
        if i == 2:
            parts.append(rounded(1.5, 1.5, w - 3, h - 3, 3, stroke=ACCENT, width=1, extra='stroke-opacity=".35"'))
        return "".join(parts)
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame))


def slidertrack(e):
    """Upper half the filled track, lower half the empty one. The slider draws
    the filled half 3 pixels higher than the empty one, so its bar sits 3 rows
    lower in its half: both meet on the same line."""
    w, half = e.width, e.height // 2
    defs = look.linear("fill", [(0, look.ACCENT_DEEP), (1, ACCENT)], x2=1, y2=0)
    body = ('<rect x="0" y="9" width="%d" height="4" rx="2" fill="url(#fill)"/>'
            '<rect x="0" y="%d" width="%d" height="4" rx="2" fill="#454b52"/>'
            '<rect x="0" y="%d" width="%d" height="1" fill="#000000" fill-opacity=".3"/>'
            % (w, half + 6, w, half + 6, w))
    return "svg", document(w, e.height, body, defs)


def sliderthumb(e):
    w, h = e.width, e.height
    fills = ("#cfd5db", "#ffffff", ACCENT, "#50565d")
    rings = (None, ACCENT, "#ffffff", None)

    def frame(i):
        parts = []
        if rings[i]:
            parts.append(rounded(0.5, 2, w - 1, h - 4, 7.5, fill=rings[i], extra='fill-opacity=".55"'))
        parts.append(rounded(2.5, 4, w - 5, h - 8, 5.5, fill=fills[i]))
        parts.append(rounded(2.5, 4, w - 5, h - 8, 5.5, stroke="#0b0d10", width=1))
        grip = "#8a9199" if i != 2 else "#ffffff"
        parts.append('<path d="M%g %gv6" stroke="%s" stroke-width="1.5" stroke-linecap="round"/>'
                     % (w / 2.0, h / 2.0 - 3, grip))
        return "".join(parts)
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame))


def spin(e):
    w, h = e.width, e.height

    def frame(i):
        return icons.glyph(e.args[0], (w - 16) / 2.0, (h - 16) / 2.0, 16, look.GLYPH[i])
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame))


def scrollv(e):
    w, h = e.width, e.height
    colours = ("#24282d", "#6c737b", "#4b5158")

    def frame(i):
        return rounded(0, 0, w, h, w / 2.0, fill=colours[i])
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame))


def scrollh(e):
    w, h = e.width, e.height
    colours = ("#24282d", "#4b5158", "#6c737b", ACCENT)

    def frame(i):
        return rounded(0, 0, w, h, h / 2.0, fill=colours[i])
    return "svg", document(w, h * e.frames, strip(e.frames, w, h, frame, stacked=True))


def colorwheel(e):
    """A hue ring from 33 to 65 pixels round the centre, where the program
    picks colours from the screen: full colour outside, paler inside; the disc
    within it holds the program's own sample of the chosen colour."""
    size = e.width
    c = (size - 1) / 2.0
    inner, outer = 33.0, 65.0

    def pixel(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        if d > outer + 0.5:
            return (0, 0, 0, 0)
        hue = (math.degrees(math.atan2(dx, -dy)) % 360) / 360.0
        if d >= inner:
            saturation = 0.3 + 0.7 * min(1.0, (d - inner) / (outer - inner - 6))
            r, g, b = colorsys.hls_to_rgb(hue, 0.5 + 0.25 * (1 - saturation), saturation)
            colour = (int(r * 255), int(g * 255), int(b * 255))
        else:
            colour = (0x17, 0x1a, 0x1e) if d < inner - 1.5 else (0x0a, 0x0b, 0x0d)
        alpha = 255 if d <= outer - 0.5 else int(255 * (outer + 0.5 - d))
        return colour + (alpha,)
    return "pixels", pixel


def palettethumb(e):
    w, h = e.width, e.height
    fills = ("#e6e6e6", "#ffffff", ACCENT, "#50565d")

    def frame(i):
        return ('<path d="M1 %g %g 1.5V%gZ" fill="%s" stroke="#0b0d10" stroke-width="1" stroke-linejoin="round"/>'
                % (h / 2.0, w - 1, h - 1.5, fills[i]))
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame))


def calloutlabel(e):
    w, h = e.width, e.height

    def frame(i):
        if i == 0:
            return rounded(0, 0, w, h, look.RADIUS, fill="#1d2126") + rounded(0, 0, w, h, look.RADIUS, stroke="#4b5158")
        return rounded(0, 0, w, h, look.RADIUS, fill=ACCENT) + rounded(0, 0, w, h, look.RADIUS, stroke=look.ACCENT_PALE)
    return "svg", document(w * e.frames, h, strip(e.frames, w, h, frame))


def listdot(e):
    s = e.width

    def frame(i):
        if i == 0:
            return '<circle cx="7" cy="7" r="4" fill="none" stroke="#7a8088" stroke-width="1.5"/>'
        return '<circle cx="7" cy="7" r="4.75" fill="#ffffff"/>'
    return "svg", document(s * e.frames, s, strip(e.frames, s, s, frame))


def dialog(e):
    w, h = e.width, e.height
    defs = look.linear("dlg", [(0, "#1c2025"), (1, "#121519")])
    body = (rounded(0, 0, w, h, look.RADIUS, fill="url(#dlg)")
            + rounded(0, 0, w, h, look.RADIUS, stroke=look.EDGE)
            + '<path d="M16 48.5H%d" stroke="#ffffff" stroke-opacity=".08"/>' % (w - 16)
            + '<path d="M6 2.25H%d" stroke="#ffffff" stroke-opacity=".06"/>' % (w - 6))
    return "svg", document(w, h, body, defs)


def spinner(e):
    """Twelve dots round a circle, the bright one moving on by one each frame,
    on the wait window's own grey."""
    frames = []
    for k in range(e.frames):
        dots = ['<rect width="%d" height="%d" fill="#333333"/>' % (e.width, e.height)]
        for i in range(12):
            age = (k - i) % 12
            opacity = max(0.16, 1.0 - age * 0.12)
            angle = math.radians(i * 30)
            x = e.width / 2.0 + 30 * math.sin(angle)
            y = e.height / 2.0 - 30 * math.cos(angle)
            colour = ACCENT if age < 4 else "#8a9098"
            dots.append('<circle cx="%g" cy="%g" r="%g" fill="%s" fill-opacity="%g"/>'
                        % (x, y, 5.0 - min(age, 6) * 0.35, colour, opacity))
        frames.append(document(e.width, e.height, "".join(dots)))
    return "gif", frames, 5


def loadingbar(e):
    """A track with a blue block running along it; square edges, since the
    GIF keeps only full or no transparency."""
    frames = []
    w, h = e.width, e.height
    span = w - 16
    for k in range(e.frames):
        x = 8 + (span + 48) * k / float(e.frames) - 48
        left, right = max(8, x), min(8 + span, x + 48)
        body = '<rect x="8" y="26" width="%d" height="6" fill="#2b3036"/>' % span
        if right > left:
            body += '<rect x="%d" y="26" width="%d" height="6" fill="%s"/>' % (round(left), round(right - left), ACCENT)
        frames.append(document(w, h, body))
    return "gif", frames, 4


def tip(e):
    w, h = e.width, e.height
    return "svg", document(w, h, rounded(0, 0, w, h, look.RADIUS, fill=look.TIP_FILL)
                           + rounded(0, 0, w, h, look.RADIUS, stroke=look.TIP_EDGE, width=1))


def tiparrow(e):
    w, h = e.width, e.height
    shape = {"left": "M%g 0 0 %g %g %gZ" % (w, h / 2.0, w, h),
             "right": "M0 0 %g %g 0 %gZ" % (w, h / 2.0, h),
             "top": "M0 %g %g 0 %g %gZ" % (h, w / 2.0, w, h)}[e.args[0]]
    return "svg", document(w, h, '<path d="%s" fill="%s"/>' % (shape, look.TIP_FILL))


def _device(name):
    for d in devices.DEVICES:
        if d.layout == name:
            return d
    raise ValueError("no device with the layout %s" % name)


def keyboard(e):
    return "svg", pictures.keyboard(_device(e.args[0]).model)


def mouse(e):
    return "svg", pictures.mouse(_device(e.args[0]))


DRAWERS = {fn.__name__: fn for fn in (
    background, glyphbutton, logo, wordmark, emblem, appicon, tab, pageicon, function, devicerow, button,
    checkbox, radio, direction, colorful, combobox, edit, slidertrack, sliderthumb, spin, scrollv, scrollh,
    colorwheel, palettethumb, calloutlabel, listdot, dialog, spinner, loadingbar, tip, tiparrow, keyboard, mouse)}


# --- Rendering ---------------------------------------------------------------------------
def _render(job):
    svg_text, png, svg, rsvg = job
    with open(svg, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run([rsvg, "--format=png", "-o", png, svg], check=True)


def build(manifest, out, rsvg):
    entries = read_manifest(manifest)
    work = tempfile.mkdtemp(prefix="pelkor-skin-")
    try:
        renders, finishers = [], []

        def render(text, png):
            renders.append((text, png, os.path.join(work, "%d.svg" % len(renders)), rsvg))

        for n, entry in enumerate(entries):
            drawer = DRAWERS.get(entry.drawer)
            if drawer is None:
                raise ValueError("%s: no drawer named %s" % (entry.file, entry.drawer))
            target = os.path.join(out, *entry.file.split("/"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            result = drawer(entry)
            if result[0] == "svg":
                render(result[1], target)
            elif result[0] == "pixels":
                finishers.append((pngio.write, (target, entry.width, entry.height, result[1])))
            elif result[0] == "gif":
                pngs = [os.path.join(work, "%d_%02d.png" % (n, i)) for i in range(len(result[1]))]
                for text, png in zip(result[1], pngs):
                    render(text, png)
                finishers.append((lambda t, p, d: formats.write_gif(t, [pngio.read(x) for x in p], d),
                                  (target, pngs, result[2])))
            elif result[0] == "ico":
                pngs = [os.path.join(work, "%d_%d.png" % (n, size)) for size, _ in result[1]]
                for (_, text), png in zip(result[1], pngs):
                    render(text, png)
                finishers.append((formats.write_ico, (target, pngs)))
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            list(pool.map(_render, renders))
            list(pool.map(lambda f: f[0](*f[1]), finishers))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: skin.py <manifest> <output folder> <rsvg-convert>")
    build(sys.argv[1], sys.argv[2], sys.argv[3])
