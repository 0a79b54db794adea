#!/usr/bin/env bash
# The Windows viewer under Wine in a virtual X server: the window at the described size and
# centred, the header and the separator drawn, the sample's box lines joined into long lines,
# + and - changing the speed, P pausing and resuming, Ctrl+S saving the text as a PNG
# picture, a second copy handing over and ending,
# the missing-file box, and X closing with exit code 0.
# Usage: viewer_under_wine.sh EMULATOR VIEWER_EXE PROBE SAMPLE_NFO
# Exits 77 (skipped) when the X server or the tools are not installed.
set -uo pipefail

emulator=$1
viewer_exe=$2
probe=$3
sample=$4

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../viewer/x_session.sh"
start_x_server

# launch_viewer starts $viewer: here Wine with the program.
viewer="$work/viewer.sh"
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$emulator" "$viewer_exe" >"$viewer"
chmod +x "$viewer"

probe_box() {
    local command=$1 file=$2 x0=$3 y0=$4 x1=$5 y1=$6
    shift 6
    "$probe" "$command" "$work/$file.ppm" $((wx + x0)) $((wy + y0)) $((wx + x1)) $((wy + y1)) "$@"
}
pixel() { "$probe" pixel "$work/$1.ppm" $((wx + $2)) $((wy + $3)); }
now() { date +%s%N; }

echo "== a folder without Qor.nFO: the message box, then exit code 0"
mkdir "$work/empty"
launch_viewer "$work/empty"
wait_until 30 has_window_named "Whatz the hell" || fail "no message box"
has_viewer_window && fail "a viewer window appeared without a text file"
press_in_box "Whatz the hell" Return
await_exit "$launched" 20
[ "$code" = 0 ] || fail "exit code $code after the missing-file box"

echo "== the window with the sample NFO"
mkdir "$work/show"
cp "$sample" "$work/show/Qor.nFO"
launch_viewer "$work/show"
running=$launched
await_viewer_window || fail "no viewer window"
[ "$WIDTH" = 656 ] && [ "$HEIGHT" = 410 ] || fail "window is ${WIDTH}x$HEIGHT"
[ "$wx" = $(((1024 - 656) / 2)) ] && [ "$wy" = $(((768 - 410) / 2)) ] ||
    fail "window not centred: at $wx,$wy"

text_has_ink() {
    shot ink
    [ "$(probe_box count ink 2 31 654 408 0000FF)" -gt 0 ]
}
wait_until 20 text_has_ink || fail "no text appeared"

echo "== - slows down to 50 ms a step, + speeds up"
# Pixels per second the text rose between two screenshots taken $1 seconds apart.
rise_rate() {
    local started ended rise
    shot rise1
    started=$(now)
    sleep "$1"
    shot rise2
    ended=$(now)
    rise=$("$probe" shift "$work/rise1.ppm" "$work/rise2.ppm" $((wx + 2)) $((wy + 31)) \
        $((wx + 654)) $((wy + 408)) 0000FF)
    [ "$rise" = none ] && fail "the text did not move rigidly"
    echo $((rise * 1000000000 / (ended - started)))
}
press minus minus minus minus minus
sleep 0.3
slow=$(rise_rate 1.5)
echo "at 50 ms: $slow pixels a second"
[ "$slow" -ge 5 ] && [ "$slow" -le 30 ] || fail "speed $slow at 50 ms a step"
# Windows' timers fire at most every 10 ms: 5 ms a step gives about 100 pixels a second.
press KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add
sleep 0.2
fast=$(rise_rate 0.5)
echo "at 5 ms: $fast pixels a second"
[ "$fast" -ge $((slow * 5 / 2)) ] || fail "speed $fast at 5 ms is not much above $slow"

echo "== P pauses and resumes"
press p
sleep 0.3
shot paused1
sleep 1
shot paused2
moved=$("$probe" differ "$work/paused1.ppm" "$work/paused2.ppm" "$wx" "$wy" $((wx + 656)) \
    $((wy + 410)))
[ "$moved" = 0 ] || fail "$moved pixels changed while paused"
press p
sleep 0.1
resumed=$(rise_rate 0.4)
echo "resumed: $resumed pixels a second"
[ "$resumed" -ge $((slow * 5 / 2)) ] || fail "resumed at $resumed, not at the fast speed"

echo "== the picture: background, frame, separator, header and the joined box lines"
expect_pixel() {
    local got
    got=$(pixel paused1 "$1" "$2")
    [ "$got" = "$3" ] || fail "pixel ($1, $2) is $got, not $3"
}
for corner in "0 0" "655 0" "0 409" "655 409" "0 30" "655 30"; do expect_pixel $corner D1D1D1; done
for frame in "1 1" "654 1" "1 408" "654 408" "300 1" "300 408" "1 200" "654 200"; do
    expect_pixel $frame FF0000
done
[ "$(probe_box count paused1 1 30 655 31 FF0000)" = 654 ] || fail "separator broken"
header_ink=$(probe_box others paused1 2 2 654 30 D1D1D1)
[ "$header_ink" -gt 500 ] || fail "header has only $header_ink pixels of ink"
[ "$(probe_box others paused1 2 31 654 408 D1D1D1 0000FF)" = 0 ] ||
    fail "text area holds colours other than grey and blue"
[ "$(probe_box count paused1 0 0 656 31 0000FF)" = 0 ] || fail "text drawn over the header"
longest=$(probe_box run paused1 2 31 654 408 0000FF)
echo "longest line of the line art: $longest pixels"
[ "$longest" -ge 500 ] || fail "longest line of the line art is $longest pixels"

echo "== Ctrl+S saves the text as a PNG picture beside it"
press ctrl+s
wait_until 10 test -s "$work/show/Qor.nFO.png" || fail "no picture saved"
convert "$work/show/Qor.nFO.png" "ppm:$work/saved.ppm" || fail "the picture is no PNG"
read -r saved_width saved_height < <(identify -format "%w %h\n" "$work/saved.ppm")
[ "$("$probe" count "$work/saved.ppm" 0 0 "$saved_width" "$saved_height" 0000FF)" -gt 1000 ] ||
    fail "the picture holds no text"

echo "== a second copy hands over and ends at once with exit code 0"
expect_second_copy_to_end "$work/show"

echo "== a second copy given a file hands it to the window, which shows it"
mkdir "$work/elsewhere"
printf 'another text\r\n' >"$work/elsewhere/other.nfo"
launch_viewer "$work/elsewhere" other.nfo
await_exit "$launched" 20
[ "$code" = 0 ] || fail "the start that handed other.nfo over ended with $code"
title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
wait_until 10 title_is "other.nfo - Qor NFO Viewer" || fail "the window did not take other.nfo"
[ "$(viewer_windows | wc -l)" = 1 ] || fail "more than one viewer window"

echo "== X closes: exit code 0"
press x
await_exit "$running" 20
[ "$code" = 0 ] || fail "exit code $code after X"
has_viewer_window && fail "window still shown after X"
echo "passed"
