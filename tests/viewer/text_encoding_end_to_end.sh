#!/usr/bin/env bash
# End-to-end test of UTF-8 texts in a virtual X server: the sample NFO saved as UTF-8, with
# and without a byte-order mark, shows the same picture as the sample in the PC character set.
# Usage: text_encoding_end_to_end.sh VIEWER PROBE SAMPLE_NFO
# Exits 77 (skipped) when the X server or the tools are not installed.
set -uo pipefail

viewer=$1
probe=$2
sample=$3

here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
start_x_server

mkdir "$work/cp437" "$work/utf8" "$work/marked"
cp "$sample" "$work/cp437/Qor.nFO"
iconv -f CP437 -t UTF-8 "$sample" >"$work/utf8/Qor.nFO" || fail "iconv failed"
{
    printf '\xEF\xBB\xBF'
    cat "$work/utf8/Qor.nFO"
} >"$work/marked/Qor.nFO"

text_has_ink() {
    shot ink
    [ "$("$probe" count "$work/ink.ppm" $((wx + 2)) $((wy + 31)) $((wx + 654)) $((wy + 408)) \
        0000FF)" -gt 0 ]
}

# Shows the text of folder $1, paused once it has come in, as the picture $1.ppm.
paused_picture() {
    launch_viewer "$work/$1"
    running=$launched
    await_viewer_window || fail "no viewer window for the $1 text"
    wait_until 20 text_has_ink || fail "no $1 text appeared"
    press p
    sleep 0.3
    shot "$1"
    press x
    await_exit "$running" 10
    [ "$code" = 0 ] || fail "exit code $code for the $1 text"
}

text_box() { echo $((wx + 2)) $((wy + 31)) $((wx + 654)) $((wy + 408)); }

paused_picture cp437
for encoded in utf8 marked; do
    echo "== the sample as UTF-8 ($encoded)"
    paused_picture "$encoded"
    longest=$("$probe" run "$work/$encoded.ppm" $(text_box) 0000FF)
    [ "$longest" -ge 500 ] || fail "longest line of the $encoded line art is $longest pixels"
    [ "$("$probe" others "$work/$encoded.ppm" $(text_box) D1D1D1 0000FF)" = 0 ] ||
        fail "the $encoded text area holds colours other than grey and blue"
    # Paused a little after it came in, not at the same row as the first: one picture of the
    # text must be the other moved up.
    moved=$("$probe" shift "$work/cp437.ppm" "$work/$encoded.ppm" $(text_box) 0000FF)
    [ "$moved" = none ] && moved=$("$probe" shift "$work/$encoded.ppm" "$work/cp437.ppm" \
        $(text_box) 0000FF)
    [ "$moved" = none ] && fail "the $encoded text does not show as the CP437 text"
    echo "shows as the CP437 text, $moved rows apart"
done

echo "text encoding end to end: every check passed"
