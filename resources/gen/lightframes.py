"""The light-frame database db\\lightlayer_v1.data: the frames of the animated
light modes of the keyboards, as the keyboard picture previews them.

A frame is one row per key in the order of the keyboard layout, so that the
picture can take row i of a frame for its key item i; the low byte of the
colour is the key's brightness (the colour itself is white at that level).
"""

import math
import os
import random
import sqlite3

import devices

SCHEMA = [
    "CREATE TABLE IF NOT EXISTS t_default_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)",
    "CREATE TABLE IF NOT EXISTS t_light_frames(frames_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t\t\t  light_id INTEGER, frameIndex INTEGER, key_value INTEGER, rgb_value INTEGER)",
]


def _centres(keys):
    return [(k.rect[0] + k.rect[2] / 2.0, k.rect[1] + k.rect[3] / 2.0) for k in keys]


def static(keys):
    return [[255] * len(keys)]


def off(keys):
    return [[0] * len(keys)]


def breathing(keys, count=40):
    return [[int(12 + 243 * (0.5 - 0.5 * math.cos(2 * math.pi * f / count)))] * len(keys) for f in range(count)]


def wave(keys, count=48):
    width = devices.KEYBOARD_SIZE[0]
    return [[int(255 * (0.5 + 0.5 * math.sin(2 * math.pi * (1.5 * x / width - f / count)))) for x, _ in
             _centres(keys)] for f in range(count)]


def ripple(keys, count=40):
    cx, cy = devices.KEYBOARD_SIZE[0] / 2.0, devices.KEYBOARD_SIZE[1] / 2.0
    reach = math.hypot(cx, cy)
    frames = []
    for f in range(count):
        radius = reach * f / count
        frames.append([int(255 * math.exp(-((math.hypot(x - cx, y - cy) - radius) / 42.0) ** 2))
                       for x, y in _centres(keys)])
    return frames


def raindrops(keys, count=48):
    rng = random.Random(5)
    height = devices.KEYBOARD_SIZE[1]
    drops = [(rng.uniform(20, devices.KEYBOARD_SIZE[0] - 20), rng.uniform(0, count)) for _ in range(14)]
    frames = []
    for f in range(count):
        row = []
        for x, y in _centres(keys):
            level = 0.0
            for dx, start in drops:
                fall = ((f - start) % count) * (height + 80) / count - 40
                if abs(x - dx) < 24 and y <= fall + 10:
                    level = max(level, math.exp(-((fall - y) / 30.0) ** 2))
            row.append(int(255 * level))
        frames.append(row)
    return frames


def starlight(keys, count=60):
    rng = random.Random(7)
    stars = [(rng.uniform(0, 2 * math.pi), rng.choice((1, 2, 3))) for _ in keys]
    return [[int(20 + 235 * max(0.0, math.sin(phase + 2 * math.pi * speed * f / count)) ** 6)
             for phase, speed in stars] for f in range(count)]


def reactive(keys, count=48):
    """A word typed key by key, each key fading after its press."""
    order = {k.name: i for i, k in enumerate(keys)}
    typed = [order[c] for c in "OSTRELQ770" if c in order]
    frames = []
    for f in range(count):
        row = [0] * len(keys)
        for n, index in enumerate(typed):
            age = f - n * 4
            if 0 <= age < 16:
                row[index] = max(row[index], int(255 * (1 - age / 16.0)))
        frames.append(row)
    return frames


PREVIEWS = {fn.__name__: fn for fn in (static, off, breathing, wave, ripple, raindrops, starlight, reactive)}


def write(path):
    keys = devices.keyboard_keys()
    if os.path.exists(path):
        os.remove(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    db = sqlite3.connect(path)
    with db:
        for statement in SCHEMA:
            db.execute(statement)
        for _, mode, _, preview in devices.KEYBOARD_MODES:
            if preview is None:
                continue
            rows = []
            for index, frame in enumerate(PREVIEWS[preview](keys)):
                rows.extend((mode, index, key.code, level | level << 8 | level << 16) for key, level in zip(keys, frame))
            db.executemany("INSERT INTO t_light_frames(light_id, frameIndex, key_value, rgb_value) VALUES (?, ?, ?, ?)",
                           rows)
    db.execute("VACUUM")
    db.close()
