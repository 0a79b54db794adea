#!/usr/bin/env bash
# End-to-end test of what the viewer shows of its state, in a virtual X server: the paused and
# muted marks at the header's right end (the header otherwise as it was), Ctrl+C putting the
# text on the clipboard as UTF-8, a wide text moved sideways, a --music file that
# does not load named in the header for a few seconds, and a start from the desktop's menu,
# which shows the installed sample with a hint in the header.
# Usage: feedback_end_to_end.sh VIEWER PROBE X11_PROBE SAMPLE_NFO SHORT_NFO
# Exits 77 (skipped) when the X server or the tools are not installed.
set -uo pipefail

viewer=$1
probe=$2
x11_probe=$3
sample=$4
short=$5

here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
start_x_server

mkdir "$work/show" "$work/empty"
cp "$sample" "$work/show/Qor.nFO"
echo "not a module" >"$work/bad.xm"

# Pixels that differ between the headers (rows 0..30) of screenshots $1 and $2; with $3..$6,
# only in that rectangle of window coordinates.
header_changes() {
    local x0=${3:-0} y0=${4:-0} x1=${5:-656} y1=${6:-31}
    "$probe" differ "$work/$1.ppm" "$work/$2.ppm" $((wx + x0)) $((wy + y0)) $((wx + x1)) \
        $((wy + y1))
}
red_in() {
    "$probe" count "$work/$1.ppm" $((wx + $2)) $((wy + $3)) $((wx + $4)) $((wy + $5)) FF0000
}
close_viewer() {
    press x
    await_exit "$launched" 10
    [ "$code" = 0 ] || fail "exit code $code after X"
}

echo "== P shows the paused mark, M the muted mark; both go again"
launch_viewer "$work/show"
await_viewer_window || fail "no viewer window"
sleep 0.3
shot plain
press p
sleep 0.3
shot paused
[ "$(header_changes plain paused)" = 36 ] || fail "the paused mark: $(header_changes plain paused) pixels"
[ "$(red_in paused 643 11 648 20)" = 36 ] || fail "the paused mark is not two red bars"
press m
sleep 0.3
shot muted
[ "$(header_changes paused muted 0 0 620 31)" = 0 ] || fail "the muted mark is not at the right end"
[ "$(red_in muted 627 11 638 20)" -gt 20 ] || fail "no muted mark"
press m p
sleep 0.3
shot again
[ "$(header_changes plain again)" = 0 ] || fail "the header is not as it was after P and M again"


echo "== Ctrl+C puts the whole text on the clipboard as UTF-8"
press ctrl+c
iconv -f CP437 -t UTF-8 "$sample" >"$work/sample.utf8" || fail "iconv failed"
wait_until 5 bash -c "'$x11_probe' clipboard >'$work/clipboard' 2>/dev/null" || fail "no clipboard text"
cmp -s "$work/clipboard" "$work/sample.utf8" || fail "the clipboard does not hold the text as UTF-8"
close_viewer

echo "== a --music file that does not load is named in the header, then the header returns"
launch_viewer "$work/show" --music "$work/bad.xm" 2>"$work/stderr"
await_viewer_window || fail "no viewer window"
sleep 0.3
shot notice
[ "$(header_changes plain notice 2 2 654 30)" -gt 300 ] || fail "no notice in the header"
grep -q "bad.xm: .*; no music plays" "$work/stderr" || fail "standard error: $(cat "$work/stderr")"
wait_until 10 bash -c "$(declare -f shot header_changes); work=$work probe=$probe wx=$wx wy=$wy; \
    shot after; [ \"\$(header_changes plain after)\" = 0 ]" || fail "the notice did not go"
close_viewer

echo "== Right moves a wide text sideways: it shows as the text without its first columns"
mkdir "$work/wide" "$work/cut"
# 30 lines of 300 different characters; the cut text lacks the first 64 columns of each.
for line in $(seq 0 29); do
    row=""
    for column in $(seq 0 299); do
        row+=$(printf "\\x$(printf %02x $((33 + (column * 7 + line) % 90)))")
    done
    printf '%s\r\n' "$row" >>"$work/wide/Qor.nFO"
    printf '%s\r\n' "${row:64}" >>"$work/cut/Qor.nFO"
done
launch_viewer "$work/wide"
await_viewer_window || fail "no viewer window for the wide text"
press p Home Right Right Right Right Right Right Right Right
sleep 0.3
shot sideways
[ "$(red_in sideways 2 26 654 28)" -gt 0 ] || fail "no bar shows where the wide text stands"
close_viewer
launch_viewer "$work/cut"
await_viewer_window || fail "no viewer window for the cut text"
press p Home
sleep 0.3
shot cut
differ=$("$probe" differ "$work/sideways.ppm" "$work/cut.ppm" $((wx + 2)) $((wy + 31)) \
    $((wx + 654)) $((wy + 408)))
[ "$differ" = 0 ] || fail "$differ pixels of the text area differ from the cut text"
close_viewer

echo "== / searches: the match is highlighted where it stands, Esc ends the search"
mkdir "$work/search"
for line in $(seq 0 9); do
    if [ "$line" = 5 ]; then printf 'at find me here\r\n'; else printf 'line %s\r\n' "$line"; fi
done >"$work/search/Qor.nFO"
launch_viewer "$work/search"
await_viewer_window || fail "no viewer window for the search"
press p Home
sleep 0.2
shot before-search
xdotool key --delay 30 slash
xdotool type --delay 30 "FIND"
sleep 0.3
shot searching
yellow() {
    "$probe" count "$work/$1.ppm" $((wx + $2)) $((wy + $3)) $((wx + $4)) $((wy + $5)) FFFF00
}
# "find" is columns 3..6 of line 5, with the text at the area's top.
inside=$(yellow searching $((3 * 8)) $((31 + 5 * 9)) $((7 * 8)) $((31 + 6 * 9)))
[ "$inside" -gt 0 ] || fail "no highlight on the match"
[ "$(yellow searching 0 0 656 410)" = "$inside" ] || fail "highlight outside the match"
[ "$(header_changes before-search searching 2 2 654 30)" -gt 100 ] || fail "no prompt in the header"
press Escape
sleep 0.3
shot searched
[ "$(yellow searched 0 0 656 410)" = 0 ] || fail "the highlight stays after Esc"
has_viewer_window || fail "Esc during the search closed the window"
close_viewer

echo "== a link is underlined, and a click on it opens it with the desktop's handler"
mkdir "$work/link" "$work/bin"
printf 'line 0\r\nvisit www.group.example today\r\n' >"$work/link/Qor.nFO"
printf 'line 0\r\nvisit www_group.example today\r\n' >"$work/link/plain.nfo"
printf '#!/bin/sh\necho "$@" >"%s"\n' "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:$PATH" launch_viewer "$work/link" plain.nfo
await_viewer_window || fail "no viewer window for the plain line"
press p Home
sleep 0.3
shot plain-line
close_viewer
PATH="$work/bin:$PATH" launch_viewer "$work/link"
await_viewer_window || fail "no viewer window for the link"
press p Home
sleep 0.3
shot link-line
# The second line's lowest row: blue under the address, as the plain line elsewhere.
row=$((31 + 9 + 8))
[ "$("$probe" count "$work/link-line.ppm" $((wx + 48)) $((wy + row)) $((wx + 184)) \
    $((wy + row + 1)) 0000FF)" = 136 ] || fail "the link is not underlined"
[ "$("$probe" differ "$work/link-line.ppm" "$work/plain-line.ppm" $((wx + 2)) $((wy + 31)) \
    $((wx + 48)) $((wy + 408)))" = 0 ] || fail "the link's line changed left of the link"
xdotool mousemove $((wx + 80)) $((wy + 31 + 13)) click 1
wait_until 5 test -s "$work/opened" || fail "the click opened nothing"
[ "$(cat "$work/opened")" = "http://www.group.example" ] || fail "opened $(cat "$work/opened")"
close_viewer

echo "== --export writes the text as a picture, without a window: the window's own pixels"
mkdir "$work/short"
cp "$short" "$work/short/Qor.nFO"
(cd "$work/short" && "$viewer" --export "$work/short.png") || fail "--export failed"
has_viewer_window && fail "--export opened a window"
# Its three lines of 28 cells.
[ "$(identify -format '%w %h' "$work/short.png")" = "$((8 * 28)) $((9 * 3))" ] ||
    fail "the picture is $(identify -format '%w x %h' "$work/short.png")"
launch_viewer "$work/short"
await_viewer_window || fail "no viewer window for the short text"
press p Home
sleep 0.3
shot short-window
close_viewer
# The picture laid over the screenshot where the window shows the text: nothing changes.
convert "$work/short-window.ppm" "$work/short.png" -geometry "+$wx+$((wy + 31))" -composite \
    "ppm:$work/short-laid.ppm"
differ=$("$probe" differ "$work/short-window.ppm" "$work/short-laid.ppm" $((wx + 2)) $((wy + 31)) \
    $((wx + 224)) $((wy + 31 + 27)))
[ "$differ" = 0 ] || fail "$differ pixels of the picture differ from the window's"
(cd "$work/short" && "$viewer" --export "/nonexistent/folder/x.png" 2>"$work/stderr")
[ $? = 1 ] && grep -q "^qor-nfo-viewer: /nonexistent/folder/x.png: " "$work/stderr" ||
    fail "an export that cannot be written: $(cat "$work/stderr")"

echo "== the window's place is kept when it was moved; a place off the screens is not used"
launch_viewer "$work/show"
await_viewer_window || fail "no viewer window"
centred_x=$wx
centred_y=$wy
xdotool windowmove --sync "$window" 40 50
sleep 0.3
close_viewer
place="$XDG_CONFIG_HOME/qor-nfo-viewer/window-position"
[ "$(cat "$place" 2>/dev/null)" = "40 50" ] || fail "kept place: $(cat "$place" 2>/dev/null)"
launch_viewer "$work/show"
await_viewer_window || fail "no viewer window"
[ "$wx,$wy" = "40,50" ] || fail "the window opened at $wx,$wy, not where it was left"
close_viewer
echo "5000 -3000" >"$place"
launch_viewer "$work/show"
await_viewer_window || fail "no viewer window"
[ "$wx,$wy" = "$centred_x,$centred_y" ] || fail "a place off the screen was used: $wx,$wy"
close_viewer
rm -f "$place"

echo "== from the menu, in a folder without Qor.nFO: the installed sample with a hint"
mkdir -p "$work/prefix/bin" "$work/prefix/share/qor-nfo-viewer"
cp "$viewer" "$work/prefix/bin/qor-nfo-viewer"
cp "$sample" "$work/prefix/share/qor-nfo-viewer/Qor.nFO"
viewer="$work/prefix/bin/qor-nfo-viewer"
launch_viewer "$work/empty" --from-menu
await_viewer_window || fail "no viewer window from the menu"
[ "$(xdotool getwindowname "$window")" = "Qor.nFO - Qor NFO Viewer" ] || fail "not the sample"
sleep 0.3
shot menu
[ "$(header_changes plain menu 2 2 654 30)" -gt 300 ] || fail "no hint in the header"
close_viewer
echo "== without --from-menu the same folder still gives the box and exit code 0"
launch_viewer "$work/empty"
wait_until 20 has_window_named "Whatz the hell" || fail "no missing-file box"
press_in_box "Whatz the hell" Return
await_exit "$launched" 10
[ "$code" = 0 ] || fail "exit code $code after the missing-file box"
echo "passed"
