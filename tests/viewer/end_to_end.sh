#!/usr/bin/env bash
# End-to-end test of qor-nfo-viewer in a virtual X server: the window's picture, scrolling,
# the keys, the single-instance guard, the missing-file box and the close request.
# Usage: end_to_end.sh VIEWER PROBE X11_PROBE CAPTURE_PROBE SAMPLE_NFO XMRENDER
# Exits 77 (skipped) when the X server or the tools are not installed.
set -uo pipefail

viewer=$1
probe=$2
x11_probe=$3
capture_probe=$4
sample=$5
xmrender=$6

here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
start_x_server

# The probe on screenshot $2 with the rectangle given in window coordinates.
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
wait_until 20 has_window_named "Whatz the hell" || fail "no message box"
has_viewer_window && fail "a viewer window appeared without a text file"
press_in_box "Whatz the hell" Return
await_exit "$launched" 10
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

properties=$("$x11_probe" properties "$window")
for expected in "type _NET_WM_WINDOW_TYPE_UTILITY" "state _NET_WM_STATE_ABOVE" \
    "state _NET_WM_STATE_SKIP_TASKBAR"; do
    grep -qx "$expected" <<<"$properties" || fail "window lacks $expected"
done
grep -q '^icon [1-9][0-9]*x[1-9][0-9]*$' <<<"$properties" || fail "window has no icon"

text_has_ink() {
    shot ink
    [ "$(probe_box count ink 2 31 654 408 0000FF)" -gt 0 ]
}
wait_until 20 text_has_ink || fail "no text appeared"

echo "== - slows down to 50 ms a step, + speeds up to 5 ms"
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
press KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add KP_Add
sleep 0.2
fast=$(rise_rate 0.5)
echo "at 5 ms: $fast pixels a second"
[ "$fast" -ge $((slow * 5 / 2)) ] || fail "speed $fast at 5 ms is not much above $slow"

echo "== P pauses and resumes at the same speed"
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

echo "== the picture: background, frame, separator, header and text"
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
[ "$(probe_box blends paused1 2 2 654 30)" = 0 ] || fail "header is not red on grey"
[ "$(probe_box others paused1 2 31 654 408 D1D1D1 0000FF)" = 0 ] ||
    fail "text area holds colours other than grey and blue"
[ "$(probe_box count paused1 0 0 656 31 0000FF)" = 0 ] || fail "text drawn over the header"
[ "$(probe_box count paused1 0 408 656 410 0000FF)" = 0 ] || fail "text drawn below the area"
longest=$(probe_box run paused1 2 31 654 408 0000FF)
[ "$longest" -ge 500 ] || fail "longest line of the line art is $longest pixels"
cp "$work/paused1.ppm" "$work/picture.ppm"

echo "== a second copy ends at once with exit code 0"
expect_second_copy_to_end "$work/show"

echo "== F1 shows the about box, centred on the window"
press F1
wait_until 10 has_window_named "Qor nFO Viewer" || fail "no about box"
about=$(windows_named "Qor nFO Viewer" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$about")"
[ $((X + WIDTH / 2 - wx - 328)) -le 1 ] && [ $((wx + 328 - X - WIDTH / 2)) -le 1 ] &&
    [ $((Y + HEIGHT / 2 - wy - 205)) -le 1 ] && [ $((wy + 205 - Y - HEIGHT / 2)) -le 1 ] ||
    fail "the about box at $X,$Y (${WIDTH}x$HEIGHT) is not centred on the window at $wx,$wy"
press_in_box "Qor nFO Viewer" Return
wait_until 10 bash -c "! xdotool search --onlyvisible --classname '.*' | grep -qx $box" ||
    fail "the about box did not close"

echo "== X closes: exit code 0"
press x
await_exit "$running" 10
[ "$code" = 0 ] || fail "exit code $code after X"
has_viewer_window && fail "window still shown after X"

echo "== the window manager's close request closes too; the music is the theme song"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/played.raw" launch_viewer "$work/show"
running=$launched
wait_until 20 has_viewer_window || fail "no viewer window the second time"
sleep 3
"$x11_probe" close "$(viewer_windows | head -n 1)"
await_exit "$running" 10
[ "$code" = 0 ] || fail "exit code $code after the close request"
"$xmrender" --resource 999 -o "$work/theme.wav" --seconds 6 >/dev/null || fail "xmrender failed"
# The audio library writes silence, one buffer of 1024 frames at a time, until the player
# starts the device; what follows must be the song from its first frame, unbroken, up to the
# close, where it fades out to silence.
result=$("$capture_probe" "$work/played.raw" "$work/theme.wav") ||
    fail "the music played is not the theme song as xmrender renders it"
read -r _ lead muted_start muted_end compared <<<"$result"
[ $((lead % 4096)) = 0 ] && [ "$lead" -le $((8 * 4096)) ] ||
    fail "the music started after $((lead / 4)) frames of silence"
[ "$muted_start" = "$muted_end" ] || fail "the music was interrupted"
[ "$compared" -ge $((44100 * 4)) ] || fail "only $((compared / 4)) frames of the song were heard"
echo "played $((compared / 4)) frames of the theme song after $((lead / 4)) of silence"

echo "end to end: every check passed"
