#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the two programs of examples/embed
# against the installed library: with pkg-config, with CMake's find_package, and the WAV
# renderer once more against the static library alone. Each WAV renderer must write the
# frames xmrender writes for the same song.
# Usage: embed_test.sh BUILD_DIR SOURCE_DIR XMRENDER
# Exits 77 (skipped) when no C compiler or pkg-config is installed.
set -uo pipefail

build=$1
source=$2
xmrender=$3
for tool in cc pkg-config; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
examples="$source/examples/embed"
song="$source/resources/theme.xm"
"$xmrender" "$song" --format raw -o "$work/expected.raw" || fail "xmrender failed"

# The renderer's output must be a WAV header for the rate and the frames xmrender wrote.
check_render() {
    local program=$1 name=$2
    "$program" "$song" "$work/$name.wav" || fail "$name did not render"
    tail -c +45 "$work/$name.wav" >"$work/$name.raw"
    cmp -s "$work/$name.raw" "$work/expected.raw" || fail "$name's frames are not xmrender's"
    [ "$(head -c 4 "$work/$name.wav")" = RIFF ] || fail "$name wrote no WAV header"
    "$program" "$song" "$work/$name-48k.wav" 48000 || fail "$name did not render at 48 kHz"
    [ "$(od -An -tu4 -j24 -N4 "$work/$name-48k.wav" | tr -d ' ')" = 48000 ] ||
        fail "$name's 48 kHz file does not say 48000"
}

echo "== with pkg-config"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror -o "$work/render_wav_pc" "$examples/render_wav.c" \
    $(pkg-config --cflags --libs qorxm) -Wl,-rpath,"$prefix/lib" || fail "render_wav does not build"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror -o "$work/play_sdl_pc" "$examples/play_sdl.c" \
    $(pkg-config --cflags --libs qorxm sdl2) -Wl,-rpath,"$prefix/lib" ||
    fail "play_sdl does not build"
ldd "$work/render_wav_pc" | grep -q "$prefix/lib/libqorxm.so.1" ||
    fail "render_wav does not use the installed shared library"
check_render "$work/render_wav_pc" pkg-config

echo "== with find_package"
cmake -S "$examples" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_RPATH="$prefix/lib" >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log"; fail "the examples' CMake project does not configure"; }
cmake --build "$work/cmake" >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log"; fail "the examples do not build with find_package"; }
[ -x "$work/cmake/play_sdl" ] || fail "play_sdl was not built"
check_render "$work/cmake/render_wav" find_package

echo "== against the static library"
cc -std=c99 -o "$work/render_wav_static" "$examples/render_wav.c" \
    $(pkg-config --cflags qorxm) "$prefix/lib/libqorxm.a" -lstdc++ -lm -pthread ||
    fail "render_wav does not link the static library"
! ldd "$work/render_wav_static" | grep -q libqorxm || fail "the static build uses the shared one"
check_render "$work/render_wav_static" static

echo "embed: every check passed"
