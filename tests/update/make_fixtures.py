#!/usr/bin/env python3
"""Writes the fixtures of the update tests into <out>:

  archives/<case>.zip   archives for the unpacker, expected/<case>/ the exact
                        tree each must unpack to (no such folder: the
                        target folder must not even be made)
  programs/             the stand-in program unsigned, signed and changed
                        after signing, and a signed library named like a
                        program
  www/<kind>/           the packages the local server offers, as the update
                        routines name them
  www/                  also plain files for the downloads

Names that must not be written anywhere carry the token given, so the host
script can look for them afterwards.
"""
import os
import shutil
import struct
import sys
import zipfile

out, token, unsigned_exe, signed_exe, signed_library = sys.argv[1:6]
archives = os.path.join(out, 'archives')
expected = os.path.join(out, 'expected')
programs = os.path.join(out, 'programs')
www = os.path.join(out, 'www')
for d in (archives, expected, programs, www):
    os.makedirs(d, exist_ok=True)


def pattern(n, seed=0):
    return bytes(((i + seed) * 7 + i // 251) & 0xFF for i in range(n))


def escape(n):
    return 'escape%d_%s.txt' % (n, token)


def expect(case, files, dirs=()):
    root = os.path.join(expected, case)
    os.makedirs(root, exist_ok=True)
    for d in dirs:
        os.makedirs(os.path.join(root, d), exist_ok=True)
    for name, data in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)


def info(name, method=zipfile.ZIP_DEFLATED, mode=0o100644, date=(2021, 6, 15, 10, 20, 30)):
    i = zipfile.ZipInfo(name, date_time=date)
    i.compress_type = method
    i.create_system = 3
    i.external_attr = mode << 16
    return i


def patch(path, edit):
    data = bytearray(open(path, 'rb').read())
    edit(data)
    open(path, 'wb').write(bytes(data))


def entries(data):
    """(local header offset, central header offset, name) of each entry."""
    found = []
    at = data.find(b'PK\x01\x02')
    while at >= 0:
        name_len, extra_len, comment_len = struct.unpack_from('<HHH', data, at + 28)
        local = struct.unpack_from('<I', data, at + 42)[0]
        found.append((local, at, bytes(data[at + 46:at + 46 + name_len]).decode()))
        at = data.find(b'PK\x01\x02', at + 46 + name_len + extra_len + comment_len)
    return found


def data_offset(data, local):
    name_len, extra_len = struct.unpack_from('<HH', data, local + 26)
    return local + 30 + name_len + extra_len


# ---- archives for the unpacker ----
readme = b'Read me first.\r\n'
blob = pattern(100000)
stored = b'kept as it is, no compression\n'
stamped = b'timestamped\n'
with zipfile.ZipFile(os.path.join(archives, 'normal.zip'), 'w') as z:
    z.writestr(info('readme.txt'), readme)
    z.writestr(info('bin/data.bin'), blob)
    z.writestr(info('stored.txt', zipfile.ZIP_STORED), stored)
    z.writestr(info('readonly.txt', mode=0o100444), b'no writes\n')
    z.writestr(info('empty/', mode=0o40755), b'')
    dos = info('dos.txt')
    dos.create_system = 0
    dos.external_attr = 0x20 | 0x02   # archive, hidden
    z.writestr(dos, b'made on DOS\n')
    ut = info('stamped.txt')
    # Extended timestamp: modification and access times, 2020-09-13 12:26:40 and 12:26:50 UTC.
    ut.extra = struct.pack('<HHBii', 0x5455, 9, 0x03, 1600000000, 1600000010)
    z.writestr(ut, stamped)
expect('normal', {'readme.txt': readme, 'bin/data.bin': blob, 'stored.txt': stored,
                  'readonly.txt': b'no writes\n', 'dos.txt': b'made on DOS\n', 'stamped.txt': stamped},
       dirs=['empty'])

with zipfile.ZipFile(os.path.join(archives, 'nested.zip'), 'w') as z:
    z.writestr(info('a/b/c/d.txt'), b'deep\n')
    z.writestr(info('a/b/e.txt'), b'less deep\n')
    z.writestr(info('a\\win\\style.txt'), b'backslashes\n')
    z.writestr(info('a/f/', mode=0o40755), b'')
    z.writestr(info('x/y/z/', mode=0o40755), b'')
    z.writestr(info('./dot/g.txt'), b'dot step\n')
expect('nested', {'a/b/c/d.txt': b'deep\n', 'a/b/e.txt': b'less deep\n', 'a/win/style.txt': b'backslashes\n',
                  'dot/g.txt': b'dot step\n'}, dirs=['a/f', 'x/y/z'])

with zipfile.ZipFile(os.path.join(archives, 'dotdot.zip'), 'w') as z:
    z.writestr(info('../' + escape(1)), b'x')
    z.writestr(info('sub/../../' + escape(2)), b'x')
    z.writestr(info('sub\\..\\..\\' + escape(3)), b'x')
    z.writestr(info('..\\' + escape(4)), b'x')
    z.writestr(info('sub/../' + escape(5)), b'x')   # stays inside, but climbs
    z.writestr(info('sub/..'), b'x')
    # Wine makes "..." a ".." step when it makes the path canonical.
    z.writestr(info('.../' + escape(14)), b'x')
    z.writestr(info('sub/.../.../' + escape(15)), b'x')
    z.writestr(info('ok.txt'), b'fine\n')
    z.writestr(info('sub/ok.txt'), b'fine too\n')
expect('dotdot', {'ok.txt': b'fine\n', 'sub/ok.txt': b'fine too\n'})

with zipfile.ZipFile(os.path.join(archives, 'absolute.zip'), 'w') as z:
    for name in ['/tmp/' + escape(6), '\\tmp\\' + escape(7), 'C:/' + escape(8), 'C:' + escape(9),
                 'Z:\\tmp\\' + escape(10), '//127.0.0.1/share/' + escape(11), '\\\\?\\Z:\\tmp\\' + escape(12),
                 'ok.txt:' + escape(13)]:
        z.writestr(info(name), b'x')
    z.writestr(info('ok.txt'), b'fine\n')
expect('absolute', {'ok.txt': b'fine\n'})

# Damaged entries between good ones: a deflate stream with a broken block, a
# stored entry whose bytes no longer match the CRC, a local header that
# disagrees with the central directory, a method the unpacker does not
# inflate, and an encrypted entry.
damaged = os.path.join(archives, 'damaged.zip')
with zipfile.ZipFile(damaged, 'w') as z:
    z.writestr(info('first.txt'), b'first\n')
    z.writestr(info('broken-deflate.bin'), pattern(50000, 3))
    z.writestr(info('broken-stored.txt', zipfile.ZIP_STORED), b'stored bytes that will change\n')
    z.writestr(info('mismatch.txt'), b'header mismatch\n')
    z.writestr(info('bzip2.txt', zipfile.ZIP_BZIP2), b'packed with bzip2\n' * 20)
    z.writestr(info('encrypted.txt', zipfile.ZIP_STORED), b'looks encrypted\n')
    z.writestr(info('last.txt'), b'last\n')


def damage(data):
    for local, central, name in entries(data):
        start = data_offset(data, local)
        if name == 'broken-deflate.bin':
            for i in range(40, 60):
                data[start + i] ^= 0x5A
        elif name == 'broken-stored.txt':
            data[start] ^= 0x01
        elif name == 'mismatch.txt':
            struct.pack_into('<H', data, local + 8, 0)   # local header says stored
        elif name == 'encrypted.txt':
            for at in (local + 6, central + 8):
                struct.pack_into('<H', data, at, struct.unpack_from('<H', data, at)[0] | 1)


patch(damaged, damage)
expect('damaged', {'first.txt': b'first\n', 'last.txt': b'last\n'})

with zipfile.ZipFile(os.path.join(archives, 'empty.zip'), 'w'):
    pass

# A bomb: 400 MB of zeros in about 400 KB. And the same data under entry
# headers that claim 1000 bytes.
bomb = os.path.join(archives, 'bomb.zip')
with zipfile.ZipFile(bomb, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    chunk = bytes(1 << 20)
    with z.open(info('zeros.bin'), 'w') as f:
        for _ in range(400):
            f.write(chunk)
liar = os.path.join(archives, 'liar.zip')
shutil.copy(bomb, liar)


def lie(data):
    for local, central, _ in entries(data):
        struct.pack_into('<I', data, local + 22, 1000)
        struct.pack_into('<I', data, central + 24, 1000)


patch(liar, lie)
# The folder for its file is made before the file fails.
expect('liar', {})

with open(os.path.join(archives, 'notzip.zip'), 'wb') as f:
    f.write(b'this is not an archive\n' * 10)

# ---- programs ----
shutil.copy(unsigned_exe, os.path.join(programs, 'unsigned.exe'))
shutil.copy(signed_exe, os.path.join(programs, 'signed.exe'))
tampered = os.path.join(programs, 'tampered.exe')
shutil.copy(signed_exe, tampered)


def tamper(data):
    # One letter of the DOS stub's message: covered by the signature, never run.
    at = data.find(b'This program')
    data[at] = ord('t')


patch(tampered, tamper)
shutil.copy(signed_library, os.path.join(programs, 'library.exe'))

# ---- packages on the server ----
packages = [('Qov-Keyboard-Software-Setup.zip', 'Qov-Keyboard-Software-Setup.exe'), ('Mirrag.zip', 'Mirrag.exe')]


def package(kind, program_source=None, extra=()):
    folder = os.path.join(www, kind)
    os.makedirs(folder, exist_ok=True)
    for archive, program in packages:
        with zipfile.ZipFile(os.path.join(folder, archive), 'w') as z:
            if program_source:
                z.write(program_source, program)
            for name, data in extra:
                z.writestr(info(name), data)


package('signed', signed_exe, [('readme.txt', b'setup notes\n')])
package('unsigned', unsigned_exe)
package('tampered', tampered)
package('library', signed_library)
package('escape', signed_exe, [('../' + escape(20), b'x')])
package('noprogram', None, [('readme.txt', b'nothing to run\n')])
os.makedirs(os.path.join(www, 'notzip'), exist_ok=True)
for archive, _ in packages:
    with open(os.path.join(www, 'notzip', archive), 'wb') as f:
        f.write(b'<html>not a package</html>\n')

with open(os.path.join(www, 'blocks25600.bin'), 'wb') as f:
    f.write(pattern(25600))
with open(os.path.join(www, 'small.bin'), 'wb') as f:
    f.write(pattern(3000))

# Version texts of the upgrade address, one folder per case.
for kind, text in (('same', '1.0.3'), ('newer', '1.0.4'), ('longer', '1.0.3.1'), ('older', '1.0.2'),
                   ('toolong', '1.0.3.00001')):
    os.makedirs(os.path.join(www, 'version-' + kind), exist_ok=True)
    with open(os.path.join(www, 'version-' + kind, 'version'), 'w') as f:
        f.write(text)
