"""The one look of the skin: colours, corner radius, line weight and the SVG
pieces that every drawer builds on.

Dark neutral greys throughout; the library's selection blue is the only accent
(active tab, checked state, hovered or pressed edge, slider fill). Frames and
icons share one corner radius and one line weight so that every control reads
as part of one set.
"""

# The accent: the library's selection colour RGB(16, 168, 255).
ACCENT = "#10a8ff"
ACCENT_DEEP = "#0a78bb"      # pressed accent
ACCENT_BRIGHT = "#3db9ff"    # hovered accent on a filled control
ACCENT_PALE = "#6cc8ff"      # light accent edge

# Neutral greys, darkest first.
WINDOW_DARK = "#090b0d"
WINDOW_LIGHT = "#15181c"
FIELD = "#0e1013"            # recessed fields: edits, tracks
FIELD_DISABLED = "#15171a"
RAISED = "#23272c"           # buttons and combo faces
RAISED_HOVER = "#2a2f35"
RAISED_PRESSED = "#1a2a36"
RAISED_DISABLED = "#1a1c1f"
EDGE = "#3d434a"             # frame lines
EDGE_LIGHT = "#5b626a"
EDGE_DISABLED = "#34383d"
ICON = "#aab0b7"             # line art at rest
ICON_HOVER = "#ffffff"
ICON_DISABLED = "#4b5057"
TIP_FILL = "#e9ecef"         # balloon tips carry near-black text
TIP_EDGE = "#b4bac2"

RADIUS = 4
STROKE = 1.5

# Button looks by state: 0 normal, 1 hover, 2 pressed, 3 disabled.
FACE = (RAISED, RAISED_HOVER, RAISED_PRESSED, RAISED_DISABLED)
FACE_EDGE = (EDGE, ACCENT, ACCENT, EDGE_DISABLED)
GLYPH = (ICON, ICON_HOVER, ACCENT, ICON_DISABLED)


def document(width, height, body, defs=""):
    """A complete SVG document of the given pixel size."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">%s%s</svg>\n'
            % (width, height, width, height, "<defs>%s</defs>" % defs if defs else "", body))


def strip(count, width, height, frame, stacked=False):
    """Frames side by side (or stacked), frame(i) drawing frame i at the origin."""
    parts = []
    for i in range(count):
        dx, dy = (0, i * height) if stacked else (i * width, 0)
        parts.append('<g transform="translate(%d %d)">%s</g>' % (dx, dy, frame(i)))
    return "".join(parts)


def rounded(x, y, w, h, r=RADIUS, fill="none", stroke=None, width=STROKE, extra=""):
    """A rounded rectangle whose outer edge lies on (x, y, w, h): the stroke
    is drawn inside, so a frame touches the cell's edge crisply."""
    if stroke:
        inset = width / 2.0
        return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" '
                'stroke-width="%g" %s/>' % (x + inset, y + inset, w - width, h - width,
                                             max(r - inset, 0), fill, stroke, width, extra))
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (x, y, w, h, r, fill, extra)


def linear(ident, stops, x2=0, y2=1):
    """A linear gradient definition; stops are (offset, colour[, opacity])."""
    items = []
    for stop in stops:
        opacity = ' stop-opacity="%g"' % stop[2] if len(stop) > 2 else ""
        items.append('<stop offset="%g" stop-color="%s"%s/>' % (stop[0], stop[1], opacity))
    return ('<linearGradient id="%s" x1="0" y1="0" x2="%g" y2="%g">%s</linearGradient>'
            % (ident, x2, y2, "".join(items)))


def radial(ident, stops, cx=0.5, cy=0.5, r=0.5, units=""):
    items = []
    for stop in stops:
        opacity = ' stop-opacity="%g"' % stop[2] if len(stop) > 2 else ""
        items.append('<stop offset="%g" stop-color="%s"%s/>' % (stop[0], stop[1], opacity))
    return ('<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s>%s</radialGradient>'
            % (ident, cx, cy, r, units, "".join(items)))


def text(x, y, size, content, fill="#ffffff", weight=600, anchor="middle", extra=""):
    """Text in the program's own font (Open Sans), for logos and legends."""
    return ('<text x="%g" y="%g" font-family="Open Sans" font-size="%g" font-weight="%d" '
            'fill="%s" text-anchor="%s" %s>%s</text>' % (x, y, size, weight, fill, anchor, extra, content))
