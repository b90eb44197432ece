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
        apt_update_once
        ( cd "$2" && apt-get source --download-only "$1" >/dev/null )
    }
}
APT_DONE=0
apt_update_once() { [ "$APT_DONE" = 1 ] || { apt-get update -q >/dev/null; APT_DONE=1; }; }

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

build_sqlite() {
    local ver out work
    ver="$(src_version sqlite3)"
    [ -n "$ver" ] || { apt_update_once; ver="$(src_version sqlite3)"; }
    out="$PELKOR_DEPS/sqlite3"
    if [ -f "$out/stamp" ] && [ "$(cat "$out/stamp")" = "$ver" ]; then return 0; fi
    echo "deps: building SQLite $ver"
    work="$(mktemp -d)"
    fetch_source sqlite3 "$work/dl"
    mkdir -p "$work/src" "$work/deb"
    tar -xf "$work"/dl/sqlite3_*.orig.tar.xz -C "$work/src" --strip-components=1
    tar -xf "$work"/dl/sqlite3_*.debian.tar.xz -C "$work/deb" --strip-components=1
    # Only the fixes of the engine; the rest concern Debian's own packaging.
    apply_patches "$work/src" "$work/deb" '41-*' '42-*' '000*'
    ( cd "$work/src" && ./configure >/dev/null && make -j"$JOBS" sqlite3.c >/dev/null )
    rm -rf "$out"; mkdir -p "$out/include" "$out/lib"
    $CC -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_DEPRECATED -c "$work/src/sqlite3.c" -o "$work/sqlite3.o"
    $AR rcs "$out/lib/libsqlite3.a" "$work/sqlite3.o"
    cp "$work/src/sqlite3.h" "$work/src/sqlite3ext.h" "$out/include/"
    echo "$ver" > "$out/stamp"
    rm -rf "$work"
}

build_minizip() {
    local ver out work f
    ver="$(src_version minizip)"
    [ -n "$ver" ] || { apt_update_once; ver="$(src_version minizip)"; }
    out="$PELKOR_DEPS/minizip"
    if [ -f "$out/stamp" ] && [ "$(cat "$out/stamp")" = "$ver" ]; then return 0; fi
    echo "deps: building minizip $ver"
    work="$(mktemp -d)"
    fetch_source minizip "$work/dl"
    mkdir -p "$work/src" "$work/deb"
    tar -xf "$work"/dl/minizip_*.orig.tar.xz -C "$work/src" --strip-components=1
    tar -xf "$work"/dl/minizip_*.debian.tar.xz -C "$work/deb" --strip-components=1
    apply_patches "$work/src" "$work/deb" 'CVE-*'
    rm -rf "$out"; mkdir -p "$out/include/minizip" "$out/lib"
    for f in ioapi unzip zip iowin32; do
        $CC -O2 -w -c "$work/src/$f.c" -o "$work/$f.o"
    done
    $AR rcs "$out/lib/libminizip.a" "$work"/*.o
    cp "$work"/src/{ioapi,unzip,zip,iowin32}.h "$out/include/minizip/"
    echo "$ver" > "$out/stamp"
    rm -rf "$work"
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
