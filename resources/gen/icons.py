"""Line-art icons of the skin, on one 24-unit grid.

Each icon is SVG path data drawn with round caps and joins; `glyph` places one
at any size with the skin's line weight in output pixels, so a 20-pixel
function icon and a 40-pixel page icon carry the same stroke. Elements that
are filled ("dot" shapes) use currentColor.
"""

import look

ICONS = {
    # Window buttons.
    "close": '<path d="M6.5 6.5 17.5 17.5M17.5 6.5 6.5 17.5"/>',
    "minimize": '<path d="M6 12.5h12"/>',
    "website": ('<circle cx="12" cy="12" r="8.5"/><path d="M3.5 12h17M12 3.5c2.6 2.4 3.6 5.3 3.6 8.5s-1 6.1-3.6 8.5'
                'M12 3.5c-2.6 2.4-3.6 5.3-3.6 8.5s1 6.1 3.6 8.5"/>'),
    # Tabs and page headings.
    "home": '<path d="M4 11.5 12 4.5l8 7"/><path d="M6.5 9.5V19.5h4v-5h3v5h4V9.5"/>',
    "keyboard": ('<rect x="2.5" y="6.5" width="19" height="11" rx="2"/>'
                 '<path d="M6 10h.01M9 10h.01M12 10h.01M15 10h.01M18 10h.01M6 13h.01M18 13h.01M8.5 14.5h7"/>'),
    "macro": ('<path d="M4 6.5h9M4 11.5h9M4 16.5h6"/><path d="M15.5 13v7l5.5-3.5z"/>'),
    "light": ('<circle cx="12" cy="12" r="3.5"/><path d="M12 3v2.5M12 18.5V21M3 12h2.5M18.5 12H21'
              'M5.6 5.6l1.8 1.8M16.6 16.6l1.8 1.8M5.6 18.4l1.8-1.8M16.6 7.4l1.8-1.8"/>'),
    "config": ('<circle cx="12" cy="12" r="3"/><path d="M12 2.8l1.6 2.4 2.8-.7.7 2.8 2.4 1.6-1.2 2.6 1.2 2.6'
               '-2.4 1.6-.7 2.8-2.8-.7L12 21.2l-1.6-2.4-2.8.7-.7-2.8-2.4-1.6L5.7 12 4.5 9.4l2.4-1.6.7-2.8'
               ' 2.8.7z"/>'),
    "mouse": ('<rect x="6.5" y="3" width="11" height="18" rx="5.5"/><path d="M12 3v6.5M6.5 9.5h11"/>'
              '<path d="M12 5.5v1.5"/>'),
    "dpi": ('<path d="M4.2 16.5a8.5 8.5 0 1 1 15.6 0"/><path d="M12 13.5l4-5"/><circle cx="12" cy="14" r="1.2"/>'
            '<path d="M7 19.5h10"/>'),
    "pointer": '<path d="M6 3.5v15l4-3.8 2.6 5.8 2.6-1.2-2.6-5.7 5.4-.3z"/>',
    # Functions of the key function picker.
    "pc": '<rect x="3" y="4.5" width="18" height="12" rx="1.5"/><path d="M9 20.5h6M12 16.5v4"/>',
    "calculator": ('<rect x="5.5" y="2.5" width="13" height="19" rx="2"/><path d="M8.5 6.5h7v3h-7z"/>'
                   '<path d="M9 13.5h.01M12 13.5h.01M15 13.5h.01M9 17h.01M12 17h.01M15 17h.01"/>'),
    "email": '<rect x="3" y="5.5" width="18" height="13" rx="1.5"/><path d="M3.5 6.5 12 13l8.5-6.5"/>',
    "multimedia": ('<path d="M9 17.5V5l10-2v12.5"/><circle cx="6.5" cy="17.5" r="2.5"/>'
                   '<circle cx="16.5" cy="15.5" r="2.5"/>'),
    "playpause": '<path d="M4 5.5v13l8-6.5z"/><path d="M15.5 6v12M20 6v12"/>',
    "stop": '<rect x="6" y="6" width="12" height="12" rx="1.5"/>',
    "previous": '<path d="M5.5 6v12"/><path d="M19 6v12l-9-6z"/>',
    "next": '<path d="M18.5 6v12"/><path d="M5 6v12l9-6z"/>',
    "volume_down": '<path d="M3.5 9.5h3.5L12 5v14l-5-4.5H3.5z"/><path d="M15.5 12h5"/>',
    "volume_up": '<path d="M3.5 9.5h3.5L12 5v14l-5-4.5H3.5z"/><path d="M15.5 12h5M18 9.5v5"/>',
    "volume_mute": '<path d="M3.5 9.5h3.5L12 5v14l-5-4.5H3.5z"/><path d="M15.5 9.5l5 5M20.5 9.5l-5 5"/>',
    "refresh": '<path d="M19.5 12a7.5 7.5 0 1 1-2.2-5.3"/><path d="M19.5 4v4.5H15"/>',
    "web_stop": '<circle cx="12" cy="12" r="8.5"/><path d="M9 9l6 6M15 9l-6 6"/>',
    "back": '<path d="M19.5 12h-15M10.5 6l-6 6 6 6"/>',
    "forward": '<path d="M4.5 12h15M13.5 6l6 6-6 6"/>',
    "star": '<path d="M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8L12 16.8l-5.2 2.8 1-5.8-4.3-4.1 5.9-.8z"/>',
    "search": '<circle cx="10.5" cy="10.5" r="6"/><path d="M15 15l5 5"/>',
    # Page buttons.
    "add": '<path d="M12 5.5v13M5.5 12h13"/>',
    "delete": ('<path d="M4.5 7h15M9.5 7V4.5h5V7"/><path d="M6.5 7l1 12.5h9l1-12.5"/>'
               '<path d="M10.5 10.5v6M13.5 10.5v6"/>'),
    "edit": '<path d="M15.5 4.5l4 4L9 19l-5 1 1-5z"/><path d="M13 7l4 4"/>',
    "import": '<path d="M12 3.5v11M7.5 10l4.5 4.5 4.5-4.5"/><path d="M4.5 15v4.5h15V15"/>',
    "export": '<path d="M12 14.5v-11M7.5 8 12 3.5 16.5 8"/><path d="M4.5 15v4.5h15V15"/>',
    "clock": '<circle cx="12" cy="12" r="8.5"/><path d="M12 7v5l3.5 2"/>',
    "up": '<path d="M12 19V5M6 11l6-6 6 6"/>',
    "down": '<path d="M12 5v14M6 13l6 6 6-6"/>',
    "folder": '<path d="M3 6.5h6l2 2.5h10v9.5H3z"/>',
    "chevron_left": '<path d="M14.5 5.5 8 12l6.5 6.5"/>',
    "chevron_right": '<path d="M9.5 5.5 16 12l-6.5 6.5"/>',
    "chevron_down": '<path d="M6.5 9.5 12 15l5.5-5.5"/>',
    "chevron_up": '<path d="M6.5 14.5 12 9l5.5 5.5"/>',
}


def glyph(name, x, y, size, colour, stroke=look.STROKE):
    """The icon `name` in a size x size box at (x, y), in `colour`."""
    scale = size / 24.0
    return ('<g transform="translate(%g %g) scale(%g)" fill="none" stroke="%s" color="%s" '
            'stroke-width="%g" stroke-linecap="round" stroke-linejoin="round">%s</g>'
            % (x, y, scale, colour, colour, stroke / scale, ICONS[name]))
