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


def read_ids(path):
    """The ids of an id list: numbers and ranges a-b, '#' comments."""
    ids = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            for token in line.split("#", 1)[0].split():
                first, _, last = token.partition("-")
                ids.update(range(int(first), int(last or first) + 1))
    return ids


def write_all(sources, targets, required, named):
    """Writes every language file, after making sure that all of them hold
    the same ids, among them every required and every named one."""
    texts = [read_source(s) for s in sources]
    for source, table in zip(sources, texts):
        others = set().union(*(t.keys() for t in texts)) - set(table)
        missing = sorted((required | named | others) - set(table))
        if missing:
            raise ValueError("%s lacks the texts %s" % (source, ", ".join(map(str, missing))))
        empty = sorted(k for k, v in table.items() if not v.strip())
        if empty:
            raise ValueError("%s has empty texts: %s" % (source, ", ".join(map(str, empty))))
    for table, target in zip(texts, targets):
        lines = ["[%s]" % SECTION] + ["%d=%s" % (k, table[k]) for k in sorted(table)]
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(b"\xff\xfe" + ("\r\n".join(lines) + "\r\n").encode("utf-16-le"))
