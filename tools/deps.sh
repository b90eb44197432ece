#!/bin/bash
# Builds the third-party libraries with MinGW from Debian's source packages
# (SQLite, minizip) and from the googletest package, into the cache outside
# the work tree. Each is keyed by its Debian version and reused while it matches.
set -euo pipefail
source "$(dirname "$0")/env.sh"

CC=x86_64-w64-mingw32-gcc-posix
AR=x86_64-w64-mingw32-ar
mkdir -p "$PELKOR_DEPS"

src_version() {
    apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}

# fetch_source NAME DIR: the source package's files into DIR.
fetch_source() {
    mkdir -p "$2"
    ( cd "$2" && apt-get source --download-only "$1" >/dev/null 2>&1 ) || {
        pelkor_apt_update_once
        ( cd "$2" && apt-get source --download-only "$1" >/dev/null )
    }
}

# apply_patches SRCDIR DEBIANDIR PATTERN...: the Debian patches whose names match.
apply_patches() {
    local src="$1" deb="$2"; shift 2
    [ -f "$deb/patches/series" ] || return 0
    local p pat
    while read -r p; do
        [ -n "$p" ] && [ "${p#\#}" = "$p" ] || continue
        for pat in "$@"; do
            case "$p" in $pat) patch -d "$src" -p1 -s --forward < "$deb/patches/$p"; break ;; esac
        done
    done < "$deb/patches/series"
}

# unpack_source PACKAGE: when the cache holds no build of the package's current
# version, unpacks its Debian source into a new folder (src/ the upstream tree,
# deb/ Debian's files) and sets WORK, OUT and VER; answers 1 when the cached
# build is current.
unpack_source() {
    local pkg="$1"
    VER="$(src_version "$pkg")"
    [ -n "$VER" ] || { pelkor_apt_update_once; VER="$(src_version "$pkg")"; }
    OUT="$PELKOR_DEPS/$pkg"
    if [ -f "$OUT/stamp" ] && [ "$(cat "$OUT/stamp")" = "$VER" ]; then return 1; fi
    echo "deps: building $pkg $VER"
    WORK="$(mktemp -d)"
    fetch_source "$pkg" "$WORK/dl"
    mkdir -p "$WORK/src" "$WORK/deb"
    tar -xf "$WORK"/dl/"$pkg"_*.orig.tar.xz -C "$WORK/src" --strip-components=1
    tar -xf "$WORK"/dl/"$pkg"_*.debian.tar.xz -C "$WORK/deb" --strip-components=1
    rm -rf "$OUT"
}

# finish_source: records the version of the build just made and cleans up.
finish_source() {
    echo "$VER" > "$OUT/stamp"
    rm -rf "$WORK"
}

build_sqlite() {
    unpack_source sqlite3 || return 0
    # Only the fixes of the engine; the rest concern Debian's own packaging.
    apply_patches "$WORK/src" "$WORK/deb" '41-*' '42-*' '000*'
    ( cd "$WORK/src" && ./configure >/dev/null && make -j"$JOBS" sqlite3.c >/dev/null )
    mkdir -p "$OUT/include" "$OUT/lib"
    $CC -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_DEPRECATED -c "$WORK/src/sqlite3.c" -o "$WORK/sqlite3.o"
    $AR rcs "$OUT/lib/libsqlite3.a" "$WORK/sqlite3.o"
    cp "$WORK/src/sqlite3.h" "$WORK/src/sqlite3ext.h" "$OUT/include/"
    finish_source
}

build_minizip() {
    local f
    unpack_source minizip || return 0
    apply_patches "$WORK/src" "$WORK/deb" 'CVE-*'
    mkdir -p "$OUT/include/minizip" "$OUT/lib"
    for f in ioapi unzip zip iowin32; do
        $CC -O2 -w -c "$WORK/src/$f.c" -o "$WORK/$f.o"
    done
    $AR rcs "$OUT/lib/libminizip.a" "$WORK"/*.o
    cp "$WORK"/src/{ioapi,unzip,zip,iowin32}.h "$OUT/include/minizip/"
    finish_source
}

build_googletest() {
    local ver out work
    ver="$(dpkg-query -W -f='${Version}' googletest)"
    out="$PELKOR_DEPS/googletest"
    if [ -f "$out/stamp" ] && [ "$(cat "$out/stamp")" = "$ver" ]; then return 0; fi
    echo "deps: building GoogleTest $ver"
    work="$(mktemp -d)"
    rm -rf "$out"
    cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PELKOR_TOOLCHAIN" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" -Dgtest_force_shared_crt=ON >/dev/null
    cmake --build "$work" -j "$JOBS" >/dev/null
    cmake --install "$work" >/dev/null
    echo "$ver" > "$out/stamp"
    rm -rf "$work"
}

build_sqlite
build_minizip
build_googletest
