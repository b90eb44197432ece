"""The language files: INI sources in UTF-8 become the UTF-16LE files with a
byte-order mark that GetPrivateProfileStringW reads, one section, keys in
ascending order, comments left out."""

import configparser
import os

SECTION = "KB.DIALOG"


def read_source(path):
    """The texts of a source file by id; a duplicate id or a key that is not
    a number fails."""
    parser = configparser.ConfigParser(interpolation=None, strict=True, delimiters=("=",),
                                       comment_prefixes=(";",), empty_lines_in_values=False)
    parser.optionxform = str
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    if parser.sections() != [SECTION]:
        raise ValueError("%s: expected the one section [%s]" % (path, SECTION))
    texts = {}
    for key, value in parser.items(SECTION):
        if not key.isdigit():
            raise ValueError("%s: the key %r is not a text id" % (path, key))
        texts[int(key)] = value
    return texts


def write(source, target):
    texts = read_source(source)
    lines = ["[%s]" % SECTION] + ["%d=%s" % (k, texts[k]) for k in sorted(texts)]
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le"))
