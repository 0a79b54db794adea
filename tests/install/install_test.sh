#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks every file it puts there: the three
# programs, the viewer's desktop entry (checked by desktop-file-validate), its icons in the
# icon theme (the art of the window's icon), the manual pages, the sample NFO and the licence,
# and the library: shared (with its soname) and static, its header, pkg-config file and CMake
# package, and the Python module over it.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
# Exits 77 (skipped) when the checking tools are not installed.
set -uo pipefail

build=$1
source=$2

for tool in desktop-file-validate identify convert compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
    cat "$prefix.log"
    rm -f "$prefix.log"
    fail "cmake --install failed"
}
rm -f "$prefix.log"

echo "== exactly the expected files"
# Manual pages are checked on their own below: any program's page may be installed.
expected=(bin/qor-nfo-viewer bin/xmrender bin/xmplay
    share/applications/qor-nfo-viewer.desktop
    share/mime/packages/qor-nfo-viewer.xml
    share/icons/hicolor/64x64/apps/qor-nfo-viewer.png
    share/icons/hicolor/128x128/apps/qor-nfo-viewer.png
    share/qor-nfo-viewer/Qor.nFO share/doc/qor-nfo-viewer/LICENSE
    include/qorxm.h lib/libqorxm.a lib/libqorxm.so.1.1.0 lib/pkgconfig/qorxm.pc
    lib/cmake/QorXM/QorXMConfig.cmake lib/cmake/QorXM/QorXMConfigVersion.cmake
    lib/cmake/QorXM/QorXMTargets.cmake share/doc/qorxm/api.md)
# The caches that update-mime-database and update-desktop-database write are checked below;
# the CMake package's per-configuration file is named for the build type.
# The Python module's folder is named for python3's version: it is checked on its own below.
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | grep -v '^share/man/man1/' |
    grep -v '^lib/python3[^/]*/dist-packages/qorxm/' |
    grep -v '^share/man/man3/' | grep -v '^lib/cmake/QorXM/QorXMTargets-.*\.cmake$' |
    grep -v -e '^share/applications/mimeinfo.cache$' -e '^share/mime/[^p]' | sort)
missing=$(comm -23 <(printf '%s\n' "${expected[@]}" | sort) <(echo "$installed"))
unexpected=$(comm -13 <(printf '%s\n' "${expected[@]}" | sort) <(echo "$installed"))
[ -z "$missing" ] || fail "not installed: $missing"
[ -z "$unexpected" ] || fail "installed but not expected: $unexpected"

echo "== the programs run"
for program in qor-nfo-viewer xmrender xmplay; do
    [ -x "$prefix/bin/$program" ] || fail "$program is not executable"
done
[ "$("$prefix/bin/qor-nfo-viewer" --version)" = "qor-nfo-viewer 0.4" ] ||
    fail "the installed viewer does not tell its version"
"$prefix/bin/xmrender" --resource 999 --frames 10 -o - >/dev/null 2>&1 ||
    fail "the installed xmrender does not render the theme song"

echo "== the library"
lib="$prefix/lib"
[ "$(readlink "$lib/libqorxm.so")" = libqorxm.so.1 ] || fail "libqorxm.so does not name the soname"
[ "$(readlink "$lib/libqorxm.so.1")" = libqorxm.so.1.1.0 ] || fail "no soname link"
soname=$(readelf -d "$lib/libqorxm.so.1.1.0" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libqorxm.so.1 ] || fail "the shared library's soname is '$soname'"
exported=$(nm -D --defined-only "$lib/libqorxm.so.1.1.0" | awk '$2 == "T" { print $3 }')
[ -n "$exported" ] || fail "the shared library exports nothing"
foreign=$(echo "$exported" | grep -v '^qorxm_' || true)
[ -z "$foreign" ] || fail "the shared library exports more than its calls: $foreign"
ar t "$lib/libqorxm.a" | grep -q . || fail "the static library is empty"
# The .pc file finds the prefix from where it lies.
include=$(PKG_CONFIG_PATH="$lib/pkgconfig" pkg-config --variable=includedir qorxm) ||
    fail "pkg-config does not know qorxm"
[ "$(realpath "$include")" = "$(realpath "$prefix/include")" ] ||
    fail "pkg-config's include folder is $include"
[ "$(PKG_CONFIG_PATH="$lib/pkgconfig" pkg-config --modversion qorxm)" = 1.1.0 ] ||
    fail "pkg-config's version of qorxm is not 1.1.0"
grep -q "QorXM::qorxm" "$lib/cmake/QorXM/QorXMTargets.cmake" || fail "no QorXM::qorxm target"

cmp -s "$source/docs/api.md" "$prefix/share/doc/qorxm/api.md" ||
    fail "the installed API reference is not docs/api.md"

echo "== the Python module, with Debian's python3, finding the library from where it lies"
package=$(cd "$prefix" && ls -d lib/python3*/dist-packages/qorxm 2>/dev/null)
[ -n "$package" ] || fail "the Python module is not installed"
[ "$(cd "$prefix/$package" && ls | sort | tr '\n' ' ')" = "__init__.py _installed.py " ] ||
    fail "the Python module's folder holds $(ls "$prefix/$package")"
# A library built with a sanitizer cannot be loaded into python3: then only the files count.
sanitized=$(readelf -d "$lib/libqorxm.so.1" | grep -c -E 'NEEDED.*lib(a|ub|t)san' || true)
if [ "$sanitized" -eq 0 ] && /usr/bin/python3 -c 'import numpy' 2>/dev/null; then
    frames=$(cd / && env -u QORXM_LIBRARY PYTHONPATH="$prefix/${package%/qorxm}" /usr/bin/python3 -c \
        "import qorxm; print(qorxm.load('$source/resources/theme.xm').render(frames=100).shape)") ||
        fail "the installed Python module does not render"
    [ "$frames" = "(100, 2)" ] || fail "the installed Python module renders $frames"
fi

echo "== the desktop entry"
entry="$prefix/share/applications/qor-nfo-viewer.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
for line in "Type=Application" "Exec=qor-nfo-viewer --from-menu %f" \
    "MimeType=text/x-nfo;text/x-diz;" \
    "Icon=qor-nfo-viewer" "Terminal=false"; do
    grep -qxF "$line" "$entry" || fail "the entry lacks $line"
done

echo "== the file types: .diz is a type of its own, and the desktop knows both at once"
if command -v update-mime-database >/dev/null; then
    grep -qx 'text/x-diz:\*\.diz' "$prefix/share/mime/globs" || fail "no glob for .diz files"
    grep -qx 'text/x-diz text/plain' "$prefix/share/mime/subclasses" ||
        fail ".diz files are not plain text"
fi
if command -v update-desktop-database >/dev/null; then
    for type in text/x-nfo text/x-diz; do
        grep -qx "$type=qor-nfo-viewer.desktop;" "$prefix/share/applications/mimeinfo.cache" ||
            fail "the desktop's cache does not give $type to the viewer"
    done
fi

echo "== the icons: PNG with alpha, 64 and 128 pixels, the art of the window's icon"
for size in 64 128; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/qor-nfo-viewer.png"
    described=$(identify -format '%m %w %h %A' "$icon")
    case "$described" in
        "PNG $size $size Blend" | "PNG $size $size True") ;;
        *) fail "the $size-pixel icon is $described" ;;
    esac
done
icons="$prefix/share/icons/hicolor"
convert "$icons/64x64/apps/qor-nfo-viewer.png" rgba:"$prefix/png.rgba"
convert "$source/resources/icon.bmp" rgba:"$prefix/bmp.rgba"
cmp -s "$prefix/png.rgba" "$prefix/bmp.rgba" || fail "the 64-pixel icon is not the window's icon"
# Drawn afresh at twice the size, not enlarged: halved again it is close to the small one.
convert "$icons/128x128/apps/qor-nfo-viewer.png" -filter box -resize 50% "$prefix/halved.png"
difference=$(compare -metric RMSE "$prefix/halved.png" "$icons/64x64/apps/qor-nfo-viewer.png" \
    null: 2>&1 | sed 's/.*(\(.*\))/\1/')
awk -v d="$difference" 'BEGIN { exit !(d < 0.05) }' ||
    fail "the 128-pixel icon halved differs from the 64-pixel one by $difference"
convert "$icons/128x128/apps/qor-nfo-viewer.png" -sample 50% "$prefix/sampled.png"
[ "$(compare -metric AE "$prefix/sampled.png" "$icons/64x64/apps/qor-nfo-viewer.png" null: 2>&1)" \
    != 0 ] || fail "the 128-pixel icon is the 64-pixel one enlarged"

echo "== the manual pages: the viewer's and those of man/, each of an installed program"
pages="$prefix/share/man/man1"
for page in "$source"/man/*.1; do
    cmp -s "$page" "$pages/$(basename "$page")" ||
        fail "$(basename "$page") is not installed as it is"
done
[ -e "$pages/qor-nfo-viewer.1" ] || fail "no manual page for the viewer"
for page in "$pages"/*; do
    name=$(basename "$page" .1)
    [ "$page" = "$pages/$name.1" ] || fail "$(basename "$page") is no page of section 1"
    [ -x "$prefix/bin/$name" ] || fail "$name.1 is the page of no installed program"
    grep -qiE "^\.TH \"?$name\"? \"?1" "$page" || fail "$name.1 does not head itself as $name(1)"
    if command -v man >/dev/null; then
        warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$name.1: $warnings"
    fi
done

echo "== the sample and the licence"
cmp -s "$source/examples/Qor.nFO" "$prefix/share/qor-nfo-viewer/Qor.nFO" ||
    fail "the installed sample is not examples/Qor.nFO"
cmp -s "$source/LICENSE" "$prefix/share/doc/qor-nfo-viewer/LICENSE" ||
    fail "the installed licence is not LICENSE"

echo "install: every check passed"
