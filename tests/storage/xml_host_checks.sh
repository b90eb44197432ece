#!/bin/bash
# Host-side checks of XmlDocument with independent parsers: every file that
# our writer makes must be well-formed to xmllint and read by python3's
# xml.etree with the same elements, attributes and texts; every file that
# xml.etree writes must load into our document with the same elements and
# attribute values.
#   xml_host_checks.sh <path of storage_tests.exe>
set -euo pipefail
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/host_check_support.sh"
mkdir -p "$work/ours" "$work/theirs"

# Files written by the host's own writer, with a manifest of what they hold.
python3 - "$work/theirs" <<'PY'
import os, sys
import xml.etree.ElementTree as ET

out = sys.argv[1]

def hexs(s):
    return s.encode('utf-8').hex() or '-'

def tree(non_ascii):
    wide = '\u4e2d\u6587 \u00e9 \U0001F600' if non_ascii else 'caf\u00e9 na\u00efve'
    root = ET.Element('config', {'version': '2', 'note': '<>&"\' ' + wide})
    dev = ET.SubElement(root, 'device.info')
    for i in range(3):
        ET.SubElement(dev, 'item', {'name': 'mouse %d %s' % (i, wide), 'type': str(600 + i),
                                    'vid': '1A2C', 'pid': '70%02X' % i, 'layout_file': 'q770_%d' % i})
    soft = ET.SubElement(root, 'software', {'caption': 'Ostrel Q770', 'version': '1.0.0'})
    ET.SubElement(soft, 'website', {'url': 'https://example.invalid/?a=1&b=2'})
    ET.SubElement(soft, 'copyright', {'info': '\u00a9 2024 <none> & "all"'}).text = 'text & more'
    ET.SubElement(soft, 'empty')
    if non_ascii:
        ET.SubElement(root, '\u6570\u636e', {'\u952e': '\u503c'})
    root.insert(0, ET.Comment(' written by xml.etree '))
    root.append(ET.ProcessingInstruction('app', 'setting="1"'))
    return ET.ElementTree(root)

files = []
def write(name, encoding, non_ascii=True, indent=False, declaration=True, raw=None):
    t = tree(non_ascii)
    if indent:
        ET.indent(t, space='  ')
    path = os.path.join(out, name)
    if raw:
        data = ET.tostring(t.getroot(), encoding='unicode')
        with open(path, 'wb') as f:
            f.write(raw(data))
    else:
        t.write(path, encoding=encoding, xml_declaration=declaration)
    files.append((name, t))

write('utf8_declared.xml', 'utf-8')
write('utf8_indented.xml', 'utf-8', indent=True)
write('utf8_undeclared.xml', 'utf-8', declaration=False)
write('utf16_bom.xml', 'utf-16', indent=True)
write('utf16be_bom.xml', None, raw=lambda s: b'\xfe\xff' + ('<?xml version="1.0" encoding="UTF-16"?>\n' + s).encode('utf-16-be'))
write('utf8_bom.xml', None, raw=lambda s: b'\xef\xbb\xbf' + s.encode('utf-8'))
write('gbk.xml', 'gbk')
write('gb2312.xml', 'gb2312', indent=True)
write('cp1252.xml', 'cp1252', non_ascii=False)
write('latin1.xml', 'iso-8859-1', non_ascii=False)
write('ascii_references.xml', 'us-ascii', non_ascii=False)

with open(os.path.join(out, 'manifest.txt'), 'w', encoding='utf-8') as m:
    for name, t in files:
        m.write('file %s\n' % name)
        def walk(e, depth):
            if not isinstance(e.tag, str):
                return
            m.write('e %d %s %d' % (depth, hexs(e.tag), len(e.attrib)))
            for k, v in e.attrib.items():
                m.write(' %s %s' % (hexs(k), hexs(v)))
            m.write('\n')
            for c in e:
                walk(c, depth + 1)
        walk(t.getroot(), 0)
PY

# The Windows half: writes our files, loads theirs.
if [ -z "${WINEPREFIX:-}" ]; then
    source "$(dirname "$0")/../../tools/env.sh"
    pelkor_use_wine "$(cd "$(dirname "$exe")/.." && pwd)"
fi
run_windows_half 'XmlHostCheck.*' XML_HOST_OUT="Z:${work//\//\\}\\ours" XML_HOST_IN="Z:${work//\//\\}\\theirs"
echo "ok: xml.etree's files load into XmlDocument with the same elements and attributes"

fail=0
count=0
for f in "$work"/ours/*.xml; do
    count=$((count + 1))
    if ! xmllint --noout "$f"; then
        echo "FAIL: xmllint rejects $(basename "$f")"
        fail=1
    fi
done
if [ "$count" -lt 6 ]; then
    echo "FAIL: the Windows half wrote $count files"
    exit 1
fi
[ "$fail" = 0 ] && echo "ok: xmllint finds all $count files well-formed"

# Our files read back by xml.etree: same tree, attributes and texts.
python3 - "$work/ours" <<'PY' || fail=1
import os, re, sys
import xml.etree.ElementTree as ET

folder = sys.argv[1]

def unhex(s):
    return '' if s == '-' else bytes.fromhex(s).decode('utf-8')

def parse(path):
    raw = open(path, 'rb').read()
    m = re.match(rb'<\?xml[^>]*encoding=["\']([^"\']+)["\']', raw)
    enc = m.group(1).decode().lower() if m else ''
    if enc in ('gbk', 'gb2312'):
        # expat reads no multi-byte legacy encoding; decode here instead.
        text = raw.decode(enc)
        return ET.fromstring(text[text.index('?>') + 2:])
    return ET.parse(path).getroot()

expected = {}
current = None
for line in open(os.path.join(folder, 'expected.txt'), encoding='utf-8'):
    w = line.split()
    if w[0] == 'file':
        current = expected.setdefault(w[1], [])
    elif w[0] == 'e':
        n = int(w[3])
        attrs = {unhex(w[4 + 2 * i]): unhex(w[5 + 2 * i]) for i in range(n)}
        current.append([int(w[1]), unhex(w[2]), attrs, None])
    elif w[0] == 't':
        current[-1][3] = unhex(w[1])

bad = 0
for name, elements in expected.items():
    root = parse(os.path.join(folder, name))
    got = []
    def walk(e, depth):
        got.append((depth, e.tag, dict(e.attrib), e.text))
        for c in e:
            walk(c, depth + 1)
    walk(root, 0)
    if len(got) != len(elements):
        print('FAIL: %s has %d elements, expected %d' % (name, len(got), len(elements)))
        bad = 1
        continue
    for (depth, tag, attrs, text), (xd, xtag, xattrs, xtext) in zip(got, elements):
        if (depth, tag, attrs) != (xd, xtag, xattrs) or (xtext is not None and text != xtext):
            print('FAIL: %s: got %r, expected %r' % (name, (depth, tag, attrs, text), (xd, xtag, xattrs, xtext)))
            bad = 1
if not bad:
    print('ok: xml.etree reads %d files of ours with the same elements, attributes and texts' % len(expected))
sys.exit(bad)
PY

exit "$fail"
