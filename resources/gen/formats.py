"""Writers of the two container formats the skin needs besides PNG: animated
GIF (the loading animations) and ICO (the program's icon)."""

import struct

import pngio


def _palette(frames):
    """Up to 255 colours for all frames, most frequent first; index 255 is
    kept for transparency. Colours are grouped by their upper 5 bits first, so
    that anti-aliased edges share entries."""
    counts = {}
    for image in frames:
        for row in image.rows:
            for r, g, b, a in row:
                if a >= 128:
                    key = (r & 0xF8, g & 0xF8, b & 0xF8)
                    counts[key] = counts.get(key, 0) + 1
    chosen = sorted(counts, key=lambda k: -counts[k])[:255]
    # Each group is represented by the mean of its members' exact colours.
    sums = {k: [0, 0, 0, 0] for k in chosen}
    for image in frames:
        for row in image.rows:
            for r, g, b, a in row:
                key = (r & 0xF8, g & 0xF8, b & 0xF8)
                if a >= 128 and key in sums:
                    s = sums[key]
                    s[0] += r
                    s[1] += g
                    s[2] += b
                    s[3] += 1
    return [(s[0] // s[3], s[1] // s[3], s[2] // s[3]) for s in (sums[k] for k in chosen)]


def _nearest(palette, cache, colour):
    found = cache.get(colour)
    if found is None:
        r, g, b = colour
        found = min(range(len(palette)),
                    key=lambda i: (palette[i][0] - r) ** 2 + (palette[i][1] - g) ** 2 + (palette[i][2] - b) ** 2)
        cache[colour] = found
    return found


def _lzw(indices, min_size):
    """GIF's variable-length LZW, codes packed least significant bit first."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {(i,): i for i in range(clear)}
    size, next_code = min_size + 1, end + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    emit(clear)
    current = ()
    for index in indices:
        candidate = current + (index,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear)
            table = {(i,): i for i in range(clear)}
            size, next_code = min_size + 1, end + 1
        current = (index,)
    if current:
        emit(table[current])
    emit(end)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def write_gif(path, frames, delay_cs):
    """An endlessly looping GIF of equally sized RGBA frames; pixels with alpha
    below 128 become transparent."""
    width, height = frames[0].width, frames[0].height
    palette = _palette(frames)
    transparent = any(a < 128 for image in frames for row in image.rows for _, _, _, a in row)
    colours = palette + [(0, 0, 0)] * (256 - len(palette))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", width, height, 0xF7, 0, 0)
    for c in colours:
        data += bytes(c)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    cache = {}
    for image in frames:
        # Each frame replaces the last one whole: disposal "restore to background".
        flags = (2 << 2) | (1 if transparent else 0)
        data += b"\x21\xF9\x04" + struct.pack("<BHB", flags, delay_cs, 255) + b"\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        indices = []
        for row in image.rows:
            for r, g, b, a in row:
                indices.append(255 if a < 128 else _nearest(palette, cache, (r, g, b)))
        data += b"\x08"
        packed = _lzw(indices, 8)
        for i in range(0, len(packed), 255):
            block = packed[i:i + 255]
            data += bytes([len(block)]) + block
        data += b"\x00"
    data += b"\x3B"
    with open(path, "wb") as f:
        f.write(data)


def _dib(image):
    """An icon entry as a 32-bit bottom-up DIB with its AND mask."""
    w, h = image.width, image.height
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(image.rows):
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(image.rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + pixels + mask


def write_ico(path, pngs):
    """An icon file of PNG renderings at several sizes: the 256-pixel image is
    kept as PNG, the smaller ones as DIBs, which every icon reader takes."""
    entries = []
    for png in pngs:
        image = pngio.read(png)
        if image.width >= 256:
            with open(png, "rb") as f:
                blob = f.read()
        else:
            blob = _dib(image)
        entries.append((image.width, image.height, blob))
    data = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for w, h, blob in entries:
        data += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for _, _, blob in entries:
        data += blob
    with open(path, "wb") as f:
        f.write(data)
