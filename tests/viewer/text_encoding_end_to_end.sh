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

# Placed at the top of the area and paused: the picture of folder $2's text read with the
# options after it, as $work/$1.ppm.
top_picture() {
    local name=$1 folder=$2
    shift 2
    launch_viewer "$work/$folder" "$@"
    running=$launched
    await_viewer_window || fail "no viewer window for $folder $*"
    press p Home
    sleep 0.3
    shot "$name"
    press x
    await_exit "$running" 10
    [ "$code" = 0 ] || fail "exit code $code for $folder $*"
}

echo "== CP437 blocks and shades that are valid UTF-8 are drawn as CP437"
mkdir "$work/ambiguous" "$work/latin1" "$work/latin1-as-cp437"
printf ' \xdb\xb2 \xdb\xb1 \xdb\xb0  GROUP PRESENTS\r\n' >"$work/ambiguous/Qor.nFO"
top_picture ambiguous ambiguous
top_picture as-cp437 ambiguous --encoding cp437
top_picture as-utf8 ambiguous --encoding utf-8
[ "$("$probe" differ "$work/ambiguous.ppm" "$work/as-cp437.ppm" $(text_box))" = 0 ] ||
    fail "the ambiguous line is not drawn as CP437"
[ "$("$probe" differ "$work/ambiguous.ppm" "$work/as-utf8.ppm" $(text_box))" != 0 ] ||
    fail "--encoding utf-8 draws the line as CP437"

echo "== Latin-1 accents are drawn as the same letters in CP437"
printf 'Caf\xe9 cr\xe8me br\xfbl\xe9e\r\n' >"$work/latin1/Qor.nFO"
printf 'Caf\x82 cr\x8ame br\x96l\x82e\r\n' >"$work/latin1-as-cp437/Qor.nFO"
top_picture latin1 latin1
top_picture latin1-as-cp437 latin1-as-cp437
[ "$("$probe" differ "$work/latin1.ppm" "$work/latin1-as-cp437.ppm" $(text_box))" = 0 ] ||
    fail "the Latin-1 text is not drawn with its accented letters"

echo "== UTF-16 with its byte-order mark is drawn as the CP437 text"
mkdir "$work/utf16"
iconv -f CP437 -t UTF-16 "$sample" >"$work/utf16/Qor.nFO" || fail "iconv failed"
top_picture utf16 utf16
top_picture cp437-top cp437
[ "$("$probe" differ "$work/utf16.ppm" "$work/cp437-top.ppm" $(text_box))" = 0 ] ||
    fail "the UTF-16 text is not drawn as the CP437 text"

echo "text encoding end to end: every check passed"
