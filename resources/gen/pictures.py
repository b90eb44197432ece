"""The keyboard and mouse pictures: shaded drawings seen from above, in dark
greys, with their lighting zones lit softly.

The keys are drawn at the rectangles of the keyboard layout and the mouse
buttons around the call-out anchors of the mouse layouts (devices.py), so the
program's outlines and call-outs meet what the picture shows.
"""

import devices
import look

_LEGEND = "#d7dce2"
_GLOW = "#7cc9ff"
_ARROWS = {
    "Up": "M0 3.5 3.5 0 7 3.5",
    "Down": "M0 0 3.5 3.5 7 0",
    "Left": "M3.5 0 0 3.5 3.5 7",
    "Right": "M0 0 3.5 3.5 0 7",
}


def _glow_filter(ident, blur):
    return ('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur stdDeviation="%g"/></filter>' % (ident, blur))


def _keycap(key):
    x, y, w, h = key.rect
    parts = [
        # The light of the key's LED around the base of the cap.
        look.rounded(x - 1, y - 1, w + 2, h + 2, 4, fill=_GLOW, extra='opacity=".28" filter="url(#keyglow)"'),
        look.rounded(x, y, w, h, 3.5, fill="url(#capside)", stroke="#0b0d10", width=1),
        look.rounded(x + 2.5, y + 1.5, w - 5, h - 6.5, 2.5, fill="url(#captop)"),
        '<path d="M%g %gh%g" stroke="#ffffff" stroke-opacity=".10" stroke-width="1"/>' % (x + 4, y + 2, w - 8),
    ]
    cx, cy = x + w / 2.0, y + 1.5 + (h - 6.5) / 2.0
    if key.name in _ARROWS:
        parts.append('<path transform="translate(%g %g)" d="%s" fill="none" stroke="%s" stroke-width="1.5" '
                     'stroke-linecap="round" stroke-linejoin="round"/>'
                     % (cx - 3.5, cy - 3.5 + (1 if key.name in ("Up", "Down") else 0), _ARROWS[key.name], _LEGEND))
    else:
        size = 10 if len(key.name) == 1 else 8
        legend = key.name.replace("&", "&amp;").replace("<", "&lt;")
        parts.append(look.text(cx, cy + size * 0.36, size, legend, fill=_LEGEND, weight=600))
    return "".join(parts)


def keyboard(model):
    """The picture of a keyboard; model "k1" carries a light bar along its top
    edge, "k2" a volume roller and a light strip under its front edge."""
    width, height = devices.KEYBOARD_SIZE
    keys = devices.keyboard_keys()
    defs = (look.linear("case", [(0, "#2c3137"), (0.55, "#1d2125"), (1, "#14171a")])
            + look.linear("capside", [(0, "#2a2f35"), (1, "#1b1e22")])
            + look.linear("captop", [(0, "#3d434a"), (1, "#31363c")])
            + look.linear("bar", [(0, _GLOW, 0), (0.2, _GLOW, 0.75), (0.8, _GLOW, 0.75), (1, _GLOW, 0)], x2=1, y2=0)
            + _glow_filter("keyglow", 1.6) + _glow_filter("barglow", 3))
    body = [
        look.rounded(0, 0, width, height, 12, fill="#0a0c0e"),
        look.rounded(1, 1, width - 2, height - 2, 11, fill="url(#case)"),
        '<path d="M13 2.5H%g" stroke="#ffffff" stroke-opacity=".12" stroke-width="1"/>' % (width - 13),
        # The plate under the keys, where their light shows.
        look.rounded(12, 33, width - 24, height - 45, 6, fill="#0d0f12", stroke="#07080a", width=1),
    ]
    if model == "k1":
        body.append('<rect x="230" y="12" width="358" height="3" rx="1.5" fill="url(#bar)" filter="url(#barglow)"/>')
        body.append('<rect x="230" y="12" width="358" height="2" rx="1" fill="url(#bar)"/>')
    else:
        # Volume roller above the keypad, light strip under the front edge.
        body.append(look.rounded(700, 9, 78, 18, 9, fill="#111316", stroke="#060708", width=1))
        for i in range(13):
            body.append('<path d="M%g 12v12" stroke="#4a5057" stroke-width="1.5" stroke-linecap="round"/>'
                        % (709 + i * 5))
        body.append('<rect x="60" y="%g" width="%g" height="3" rx="1.5" fill="url(#bar)" filter="url(#barglow)"/>'
                    % (height - 8, width - 120))
        body.append('<rect x="60" y="%g" width="%g" height="2" rx="1" fill="url(#bar)"/>' % (height - 7.5, width - 120))
    body.append(look.text(26, 24, 11, "OSTREL", fill="#8d949c", weight=700, anchor="start",
                          extra='letter-spacing="2.5"'))
    body.append(look.text(104, 24, 9, "Q770 K1" if model == "k1" else "Q770 K2", fill="#5f666e", weight=600,
                          anchor="start"))
    # Lock lights over the keypad, left of the roller on the K2.
    x0 = devices.KEYBOARD_ORIGIN[0] + int(19 * devices.KEY_UNIT) + (12 if model == "k1" else -66)
    for i in range(3):
        cx = x0 + i * (26 if model == "k1" else 18)
        body.append('<circle cx="%d" cy="21" r="2" fill="%s" opacity="%s"/>' % (cx, _GLOW, ".9" if i == 0 else ".25"))
    body.extend(_keycap(k) for k in keys)
    return look.document(width, height, "".join(body), defs)


# --- Mice ------------------------------------------------------------------------
def _outline(style):
    """The mouse shell seen from above, symmetric about x = 100."""
    if style == "pro":
        return ("M100 10C130 10 154 18 164 40C176 68 182 150 186 232C190 304 170 368 100 370"
                "C30 368 4 304 6 236C4 180 14 120 24 70C30 30 66 10 100 10Z")
    if style == "air":
        return ("M100 14C128 14 150 22 160 42C170 66 176 150 180 232C184 300 166 364 100 366"
                "C34 364 16 300 20 232C24 150 30 66 40 42C50 22 72 14 100 14Z")
    return ("M100 12C128 12 152 20 162 40C174 66 180 150 184 232C188 300 168 366 100 368"
            "C32 366 12 300 16 232C20 150 26 66 38 40C48 20 72 12 100 12Z")


def _hexes():
    """The honeycomb of the light shell, as holes for its mask."""
    cells = []
    for row in range(10):
        y = 168 + row * 17
        for col in range(12):
            x = 22 + col * 15 + (7.5 if row % 2 else 0)
            pts = " ".join("%g,%g" % (x + dx, y + dy) for dx, dy in
                           ((0, -6.5), (5.6, -3.2), (5.6, 3.2), (0, 6.5), (-5.6, 3.2), (-5.6, -3.2)))
            cells.append('<polygon points="%s"/>' % pts)
    return "".join(cells)


def mouse(device):
    """The picture of a mouse, its buttons around the anchors of its layout."""
    width, height = devices.MOUSE_SIZE
    style = device.model.style
    left, right, wheel, forward, back = device.model.anchors
    outline = _outline(style)
    defs = (look.radial("shell", [(0, "#3a3f46"), (0.55, "#24282d"), (1, "#121417")], cx=0.42, cy=0.32, r=0.75)
            + look.linear("buttons", [(0, "#353a40"), (1, "#23272c")])
            + look.linear("wheel", [(0, "#1b1e22"), (0.5, "#3b4148"), (1, "#1b1e22")], x2=1, y2=0)
            + look.linear("side", [(0, "#2e3338"), (1, "#1a1d21")], x2=1, y2=0)
            + _glow_filter("soft", 2.2) + _glow_filter("wide", 5)
            + '<clipPath id="body"><path d="%s"/></clipPath>' % outline)
    if style == "air":
        # The honeycomb keeps a solid rim around it.
        defs += ('<clipPath id="inner"><path transform="translate(100 250) scale(.82) translate(-100 -250)" d="%s"/>'
                 '</clipPath><mask id="holes"><rect width="200" height="380" fill="#fff"/>'
                 '<g fill="#000" clip-path="url(#inner)">%s</g></mask>' % (outline, _hexes()))
    wx, wy = wheel
    split = wy + 46                     # where the two main buttons end
    parts = [
        # Shadow under the mouse, then the shell.
        '<path d="%s" transform="translate(0 3)" fill="#000" opacity=".55" filter="url(#wide)"/>' % outline,
        '<path d="%s" fill="url(#shell)" %s/>' % (outline, 'mask="url(#holes)"' if style == "air" else ""),
    ]
    if style == "air":
        # The frame seen through the honeycomb.
        parts.insert(1, '<path d="%s" fill="#0c0e10"/>' % outline)
    parts += [
        '<g clip-path="url(#body)">',
        # The two main buttons, parted in the middle.
        '<path d="M0 0H200V%gC160 %g 130 %g 100 %gC70 %g 40 %g 0 %gZ" fill="url(#buttons)" opacity=".9"/>'
        % (split - 6, split - 4, split + 6, split + 6, split + 6, split - 4, split - 6),
        '<path d="M0 %gC40 %g 70 %g 100 %gC130 %g 160 %g 200 %g" fill="none" stroke="#0a0c0e" stroke-width="2"/>'
        % (split - 6, split - 4, split + 6, split + 6, split + 6, split - 4, split - 6),
        '<path d="M100 0V%g" stroke="#0a0c0e" stroke-width="2"/>' % (wy - 34),
        '</g>',
        # Wheel with its light ring, and the DPI button behind it.
        look.rounded(wx - 14, wy - 30, 28, 60, 12, fill=_GLOW, extra='opacity=".45" filter="url(#soft)"'),
        look.rounded(wx - 11, wy - 28, 22, 56, 10, fill="#0b0c0e"),
        look.rounded(wx - 7, wy - 24, 14, 48, 6, fill="url(#wheel)"),
    ]
    for i in range(7):
        parts.append('<path d="M%g %gh10" stroke="#15181b" stroke-width="1.2"/>' % (wx - 5, wy - 18 + i * 6))
    parts.append(look.rounded(wx - 6, split - 2, 12, 16, 4, fill="#2f343a", stroke="#0a0c0e", width=1))
    parts.append('<circle cx="%g" cy="%g" r="1.6" fill="%s"/>' % (wx, split + 20, _GLOW))
    # Side buttons on the thumb side, left.
    for bx, by in (forward, back):
        parts.append(look.rounded(bx - 7, by - 19, 14, 38, 6, fill="url(#side)", stroke="#0a0c0e", width=1))
        parts.append('<path d="M%g %gv30" stroke="#ffffff" stroke-opacity=".10" stroke-width="1"/>'
                     % (bx - 3, by - 15))
    # Lighting zones: strips along both flanks and the logo on the palm.
    strip = ('<path d="M%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" %s/>')
    flank_l = "24 %d C22 250 26 300 50 %d" % (forward[1] + 40, 336 if style != "pro" else 340)
    flank_r = "176 %d C178 250 174 300 150 %d" % (forward[1] + 40, 336 if style != "pro" else 340)
    if style != "air":
        for flank in (flank_l, flank_r):
            parts.append(strip % (flank, _GLOW, 6, 'opacity=".5" filter="url(#soft)"'))
            parts.append(strip % (flank, "#c9ecff", 1.6, 'opacity=".8"'))
    if style == "pro":
        parts.append(strip % ("62 352 C85 360 115 360 138 352", _GLOW, 6, 'opacity=".55" filter="url(#soft)"'))
        parts.append(strip % ("62 352 C85 360 115 360 138 352", "#c9ecff", 1.6, 'opacity=".85"'))
    if style == "air":
        parts.append(strip % ("60 350 C85 358 115 358 140 350", _GLOW, 6, 'opacity=".55" filter="url(#soft)"'))
        parts.append(strip % ("60 350 C85 358 115 358 140 350", "#c9ecff", 1.6, 'opacity=".85"'))
    else:
        logo_y = 268 if style == "classic" else 276
        parts.append('<g transform="translate(100 %d)">' % logo_y)
        parts.append('<path d="M0 -13 11.3 -6.5V6.5L0 13-11.3 6.5V-6.5Z" fill="none" stroke="%s" stroke-width="5" '
                     'opacity=".45" filter="url(#soft)"/>' % _GLOW)
        parts.append('<path d="M0 -13 11.3 -6.5V6.5L0 13-11.3 6.5V-6.5Z" fill="none" stroke="#c9ecff" '
                     'stroke-width="1.6" stroke-linejoin="round"/>')
        parts.append('<path d="M-4.5 0H4.5" stroke="#c9ecff" stroke-width="1.6" stroke-linecap="round"/></g>')
    # A soft highlight along the front edge and the rim of the shell.
    parts.append('<path d="%s" fill="none" stroke="#ffffff" stroke-opacity=".10" stroke-width="1.2"/>' % outline)
    return look.document(width, height, "".join(parts), defs)
