#!/usr/bin/env bash
# End-to-end test of the viewer's scale in a virtual X server: --scale N shows a window N
# times as large whose every pixel is an N x N square of the window at scale 1; without
# --scale, a display of 192 dots per inch shows it twice as large.
# Usage: scale_end_to_end.sh VIEWER PROBE SAMPLE_NFO EMPTY_NFO
# Exits 77 (skipped) when the X server or the tools are not installed.
set -uo pipefail

viewer=$1
probe=$2
sample=$3
empty=$4

here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
command -v compare >/dev/null || {
    echo "skipped: compare is not installed"
    exit 77
}
screen_width=2640
screen_height=1660
start_x_server -screen 0 ${screen_width}x${screen_height}x24

mkdir "$work/sample" "$work/empty"
cp "$sample" "$work/sample/Qor.nFO"
cp "$empty" "$work/empty/Qor.nFO"

# Pixels that differ between pictures $1 and $2.
differing() { compare -metric AE "$1" "$2" null: 2>&1; }

# Starts the viewer in folder $1 with the options after it, waits for its window and checks
# that it is 656 x 410 times the scale $scale, centred; sets window, wx and wy.
open_viewer() {
    launch_viewer "$@"
    running=$launched
    await_viewer_window || fail "no viewer window with ${*:2}"
    [ "$WIDTH" = $((656 * scale)) ] && [ "$HEIGHT" = $((410 * scale)) ] ||
        fail "window is ${WIDTH}x$HEIGHT with ${*:2}"
    [ "$wx" = $(((screen_width - WIDTH) / 2)) ] && [ "$wy" = $(((screen_height - HEIGHT) / 2)) ] ||
        fail "window not centred: at $wx,$wy with ${*:2}"
}

# The viewer's window in the screenshot $1 as the picture $1-window.ppm.
crop_window() {
    convert "$work/$1.ppm" -crop "${WIDTH}x$HEIGHT+$wx+$wy" +repage "ppm:$work/$1-window.ppm"
}

close_viewer() {
    press x
    await_exit "$running" 10
    [ "$code" = 0 ] || fail "exit code $code at scale $scale"
}

echo "== the empty text: every scale shows the scale-1 picture enlarged"
scale=1
open_viewer "$work/empty"
sleep 0.5
shot empty1
crop_window empty1
close_viewer
for scale in 2 3 4; do
    open_viewer "$work/empty" --scale $scale
    sleep 0.5
    shot "empty$scale"
    crop_window "empty$scale"
    close_viewer
    convert "$work/empty1-window.ppm" -sample "$((scale * 100))%" "ppm:$work/enlarged.ppm"
    count=$(differing "$work/enlarged.ppm" "$work/empty$scale-window.ppm")
    [ "$count" = 0 ] || fail "$count pixels at scale $scale are not the scale-1 picture's"
done

text_has_ink() {
    shot ink
    crop_window ink
    [ "$(convert "$work/ink-window.ppm" -fill white +opaque '#0000FF' -format '%[fx:w*h*(1-mean)]' info:)" != 0 ]
}

# The text paused once it shows, in the picture $1-window.ppm.
paused_text() {
    wait_until 20 text_has_ink || fail "no text appeared at scale $scale"
    press p
    sleep 0.3
    shot "$1"
    crop_window "$1"
}

echo "== the sample text at scale 2: squares of 2 x 2, header and text as at scale 1"
scale=1
open_viewer "$work/sample"
paused_text text1
close_viewer
scale=2
open_viewer "$work/sample" --scale 2
paused_text text2
close_viewer
convert "$work/text2-window.ppm" -sample 50% "ppm:$work/reduced.ppm"
convert "$work/reduced.ppm" -sample 200% "ppm:$work/squares.ppm"
count=$(differing "$work/squares.ppm" "$work/text2-window.ppm")
[ "$count" = 0 ] || fail "$count pixels at scale 2 break the 2 x 2 squares"
for picture in reduced text1-window; do
    convert "$work/$picture.ppm" -crop 656x31+0+0 +repage "ppm:$work/$picture-header.ppm"
done
count=$(differing "$work/reduced-header.ppm" "$work/text1-window-header.ppm")
[ "$count" = 0 ] || fail "$count pixels of the header at scale 2 differ from scale 1"
# Both texts were paused a little after they appeared, not at the same row: one picture of
# the text must be the other moved up.
moved=$("$probe" shift "$work/text1-window.ppm" "$work/reduced.ppm" 2 31 654 408 0000FF)
[ "$moved" = none ] &&
    moved=$("$probe" shift "$work/reduced.ppm" "$work/text1-window.ppm" 2 31 654 408 0000FF)
[ "$moved" = none ] && fail "the text at scale 2 is not the text at scale 1"
echo "the text at scale 2 is the text at scale 1, $moved rows apart"

echo "== without --scale: twice as large on a display of 192 dots per inch"
start_x_server -screen 0 ${screen_width}x${screen_height}x24 -dpi 192
# The virtual server's output reports no physical size; the screen's size, which SDL reads
# when not using that extension, gives the density.
export SDL_VIDEO_X11_XRANDR=0
scale=2
open_viewer "$work/empty"
close_viewer
scale=1
open_viewer "$work/empty" --scale 1
close_viewer

echo "== on a 1600 x 1000 screen, --scale 3 and 4 give the largest window that fits, scale 2"
screen_width=1600
screen_height=1000
start_x_server -screen 0 ${screen_width}x${screen_height}x24
scale=2
for asked in 3 4; do
    open_viewer "$work/empty" --scale $asked 2>"$work/stderr"
    grep -q "at scale $asked the window would not fit the screen (1600 x 1000); it is shown at scale 2" \
        "$work/stderr" || fail "no note for --scale $asked: $(cat "$work/stderr")"
    close_viewer
done

echo "scale end to end: every check passed"
