#!/usr/bin/env bash
# End-to-end test of what qor-nfo-viewer opens and how it is steered beyond its fixed keys, in
# virtual X servers: the command line, a named text file, files dropped on the window (sent
# by the X probe through the X drag-and-drop protocol, as a file manager sends them), the
# keys and the wheel that move the text, Esc, M and --mute heard through SDL's disk audio
# driver, --music, and the boxes the program draws itself where the X core fonts are missing
# (an X server with an empty font path). With QOR_SCREENSHOTS set, the screenshots are kept
# there as PNG files.
# Usage: opening_end_to_end.sh VIEWER PROBE X11_PROBE CAPTURE_PROBE SONG_FILE SAMPLE_NFO XMRENDER
# Exits 77 (skipped) when the X server or the tools are not installed.
set -uo pipefail

viewer=$1
probe=$2
x11_probe=$3
capture_probe=$4
song_file=$5
sample=$6
xmrender=$7

here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"

bytes_per_second=$((44100 * 4))

# Keeps screenshot $1 as $QOR_SCREENSHOTS/$1.png: the viewer's window, or the rectangle
# X Y W H given after it.
keep() {
    [ -n "${QOR_SCREENSHOTS:-}" ] || return 0
    mkdir -p "$QOR_SCREENSHOTS"
    local geometry="${WIDTH}x$HEIGHT+$wx+$wy"
    [ $# -eq 5 ] && geometry="$4x$5+$2+$3"
    convert "ppm:$work/$1.ppm" -crop "$geometry" +repage "$QOR_SCREENSHOTS/$1.png"
}

# Starts the viewer in folder $1 with the arguments after it, its standard error going to
# $work/stderr; waits for its window and sets running, window, wx, wy, WIDTH and HEIGHT.
open_viewer() {
    launch_viewer "$@" 2>"$work/stderr"
    running=$launched
    await_viewer_window || fail "no viewer window for ${*:2}: $(cat "$work/stderr")"
}

# The bounds of the blue text in the text area of screenshot $1, in window coordinates, or
# "none".
text_bounds() {
    local found
    found=$("$probe" bounds "$work/$1.ppm" $((wx + 2)) $((wy + 31)) $((wx + 654)) $((wy + 408)) \
        0000FF)
    if [ "$found" = none ]; then
        echo none
        return
    fi
    read -r x0 y0 x1 y1 <<<"$found"
    echo "$((x0 - wx)) $((y0 - wy)) $((x1 - wx)) $((y1 - wy))"
}

# Presses the keys $2..., takes screenshot $1 and checks that the text's bounds are $expected.
expect_text_after() {
    local name=$1
    shift
    [ $# -eq 0 ] || press "$@"
    sleep 0.3
    shot "$name"
    keep "$name"
    local got
    got=$(text_bounds "$name")
    [ "$got" = "$expected" ] || fail "after $*: the text's bounds are $got, not $expected"
}

# Turns the wheel over the window: X button $1 (4 away from the user, 5 towards) $2 times.
wheel() {
    xdotool mousemove --window "$window" 300 200
    xdotool click --repeat "$2" --delay 30 "$1"
}

# Pixels that differ in the text areas of screenshots $1 and $2.
text_area_changes() {
    "$probe" differ "$work/$1.ppm" "$work/$2.ppm" $((wx + 2)) $((wy + 31)) $((wx + 654)) \
        $((wy + 408))
}

close_viewer() {
    press x
    await_exit "$running" 10
    [ "$code" = 0 ] || fail "exit code $code after X"
}

echo "== the command line"
"$viewer" --help >"$work/out" 2>"$work/err"
code=$?
[ "$code" = 0 ] && [ ! -s "$work/err" ] || fail "--help: exit code $code"
head -n 1 "$work/out" | grep -qx 'usage: qor-nfo-viewer \[options\] \[FILE\]' ||
    fail "--help does not start with the usage"
"$viewer" -h | cmp -s - "$work/out" || fail "-h differs from --help"
[ "$("$viewer" --version)" = "qor-nfo-viewer 0.4" ] || fail "--version"
for wrong in "--bogus" "--scale 7" "--music" "one.nfo two.nfo"; do
    # shellcheck disable=SC2086
    "$viewer" $wrong >"$work/out" 2>"$work/err"
    code=$?
    [ "$code" = 2 ] || fail "$wrong: exit code $code"
    [ ! -s "$work/out" ] || fail "$wrong: wrote to standard output"
    head -n 1 "$work/err" | grep -q '^qor-nfo-viewer: ' || fail "$wrong: no error line"
    grep -qx 'usage: qor-nfo-viewer \[options\] \[FILE\]' "$work/err" || fail "$wrong: no usage"
done
grep -qx "qor-nfo-viewer: unknown option '--bogus'" <("$viewer" --bogus 2>&1) ||
    fail "the unknown option is not named"

start_x_server

# Ten lines of forty full blocks: a blue rectangle of 320 x 90 pixels whose place shows where
# the text is.
blocks=$(printf '\xDB%.0s' $(seq 40))
for line in $(seq 10); do printf '%s\r\n' "$blocks"; done >"$work/blocks.nfo"
mkdir "$work/show" "$work/empty" "$work/else where" "$work/a folder"
cp "$sample" "$work/show/Qor.nFO"
cp "$sample" "$work/else where/Some Name.NFO"
cp "$work/blocks.nfo" "$work/else where/blocks here.nfo"
"$song_file" "$work/figure.xm" || fail "cannot write the module"
cp "$work/blocks.nfo" "$work/not a module.xm"

echo "== a named file from another folder, started in a folder with another Qor.nFO"
open_viewer "$work/show" "$work/else where/blocks here.nfo"
[ "$WIDTH" = 656 ] && [ "$HEIGHT" = 410 ] || fail "window is ${WIDTH}x$HEIGHT"
expected="2 31 320 121"
expect_text_after named-blocks p Home

echo "== a second copy without a file ends at once with exit code 0"
expect_second_copy_to_end "$work/show"

echo "== the keys and the wheel move the text, no further than the scroll goes"
expected="2 40 320 130" && expect_text_after keys-up Up
expected="2 49 320 139" && expect_text_after keys-up-up Up
expected="2 40 320 130" && expect_text_after keys-down Down
expected="2 318 320 408" && expect_text_after keys-end End
expected="none" && expect_text_after keys-pgup Prior
expected="2 31 320 121" && expect_text_after keys-pgdn Next
expected="2 31 320 94" && wheel 5 1 && expect_text_after keys-wheel-towards
expected="2 58 320 148" && wheel 4 2 && expect_text_after keys-wheel-away

echo "== the scroll goes on from there, upwards as it went"
press p
sleep 0.5
shot resumed
read -r _ y0 _ y1 <<<"$(text_bounds resumed)"
[ "$y1" -lt 148 ] && [ "$y1" -gt 60 ] ||
    fail "the scroll did not go on upwards from where the text was: now $y0..$y1"

echo "== a dropped text replaces the text and scrolls in from below"
"$x11_probe" drop "$window" "$work/else where/Some Name.NFO" || fail "the drop failed"
sleep 0.2
shot dropped-fresh
read -r _ y0 _ y1 _ <<<"$(text_bounds dropped-fresh) 0 0 0"
[ "$y0" = none ] || { [ "$y0" -gt 330 ] && [ "$y1" = 408 ]; } ||
    fail "the dropped text does not come in from below: at $y0..$y1"
press p Home
sleep 0.3
shot drop-nfo
keep drop-nfo
[ "$(text_bounds drop-nfo)" != "2 31 320 121" ] || fail "the blocks are still shown"

echo "== dropped files that cannot be used change nothing and say why"
"$x11_probe" drop "$window" "$work/a folder" || fail "the drop of a folder failed"
"$x11_probe" drop "$window" "$work/not a module.xm" || fail "the drop of a bad module failed"
sleep 0.3
shot drop-unusable
[ "$(text_area_changes drop-nfo drop-unusable)" = 0 ] || fail "an unusable drop changed the text"
grep -qx "qor-nfo-viewer: $work/a folder: Is a directory; the text shown stays" "$work/stderr" ||
    fail "the dropped folder is not reported"
grep -q "^qor-nfo-viewer: $work/not a module.xm: .*; the music goes on\$" "$work/stderr" ||
    fail "the bad module is not reported"

echo "== Esc closes, exit code 0"
press Escape
await_exit "$running" 10
[ "$code" = 0 ] || fail "exit code $code after Esc"
has_viewer_window && fail "the window is still shown after Esc"
shot esc
keep esc 0 0 1024 768

echo "== the named sample shows as the dropped one did"
open_viewer "$work/empty" "$work/else where/Some Name.NFO"
press p Home
sleep 0.3
shot named
keep named
[ "$(text_area_changes named drop-nfo)" = 0 ] || fail "the named sample differs from the dropped"
[ ! -s "$work/stderr" ] || fail "errors: $(cat "$work/stderr")"
close_viewer

echo "== a named file that cannot be opened: its box, the reason, exit code 1"
launch_viewer "$work/show" "gone.nfo" 2>"$work/stderr"
wait_until 20 has_window_named "Whatz the hell" || fail "no message box for the named file"
has_viewer_window && fail "a viewer window appeared without its text file"
press_in_box "Whatz the hell" Return
await_exit "$launched" 10
[ "$code" = 1 ] || fail "exit code $code after the named file's box"
grep -qx "qor-nfo-viewer: gone.nfo: No such file or directory" "$work/stderr" ||
    fail "no reason on standard error: $(cat "$work/stderr")"

# Runs the viewer on the sample with the arguments given, its sound captured in
# $work/capture.raw, for the steps of the function named first ("sleep 2" and the like).
capture_run() {
    local steps=$1
    shift
    rm -f "$work/capture.raw"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/capture.raw" \
        launch_viewer "$work/show" "$@" 2>"$work/stderr"
    running=$launched
    await_viewer_window || fail "no viewer window for $*: $(cat "$work/stderr")"
    "$steps"
    close_viewer
}

"$xmrender" --resource 999 -o "$work/theme.wav" --seconds 20 >/dev/null || fail "xmrender failed"
"$xmrender" "$work/figure.xm" -o "$work/figure.wav" --seconds 20 >/dev/null ||
    fail "xmrender failed on the module"

# Checks the capture against render $1: in step, with a muted stretch ($2 = muted) or none.
# Sets lead, muted_start, muted_end and compared (bytes).
expect_capture() {
    local result
    result=$("$capture_probe" "$work/capture.raw" "$work/$1.wav") ||
        fail "the sound is not $1 as xmrender renders it"
    read -r _ lead muted_start muted_end compared <<<"$result"
    echo "compared $((compared / 4)) frames after $((lead / 4)) of silence," \
        "muted from frame $((muted_start / 4)) to $((muted_end / 4))"
    [ "$compared" -ge $((2 * bytes_per_second)) ] || fail "only $compared bytes were heard"
    if [ "$2" = muted ]; then
        [ $((muted_end - muted_start)) -ge $((bytes_per_second / 2)) ] ||
            fail "the music was not muted for long"
        [ $((compared - muted_end)) -ge $((bytes_per_second / 2)) ] ||
            fail "the music did not come back"
    else
        [ "$muted_start" = "$muted_end" ] || fail "the music was interrupted"
    fi
}

echo "== M mutes and unmutes; the music comes back in step"
mute_and_unmute() {
    sleep 1.5
    press m
    sleep 1.5
    press m
    sleep 2.5
}
capture_run mute_and_unmute
expect_capture theme muted

echo "== a dropped module that does not load leaves the music playing"
drop_bad_module() {
    sleep 1
    "$x11_probe" drop "$window" "$work/not a module.xm" || fail "the drop failed"
    sleep 2
}
capture_run drop_bad_module
expect_capture theme none

echo "== a dropped module replaces the music"
drop_module() {
    sleep 1
    "$x11_probe" drop "$window" "$work/figure.xm" || fail "the drop failed"
    sleep 3
    shot drop-xm
    keep drop-xm
}
capture_run drop_module
# The device was opened afresh for the new module: the capture holds it alone.
expect_capture figure none

echo "== --music plays a module file; --mute starts muted until M"
muted_start_then_m() {
    sleep 2
    shot started-muted
    press m
    sleep 2.5
}
capture_run muted_start_then_m --mute --music "$work/figure.xm"
# The disk driver announces itself on standard error.
! grep -v '^CRITICAL: ' "$work/stderr" || fail "errors on standard error"
silent=$(cmp "$work/capture.raw" /dev/zero 2>/dev/null | grep -o 'byte [0-9]*' | grep -o '[0-9]*')
[ -n "$silent" ] && [ "$silent" -gt $((bytes_per_second * 3 / 2)) ] ||
    fail "the music was not muted from the start (sound from byte ${silent:-none})"
sound_from=$(((silent - 1) / 4 * 4))
heard=$(($(stat -c %s "$work/capture.raw") - sound_from))
[ "$heard" -ge "$bytes_per_second" ] || fail "the music did not sound after M"
# Muted, the capture has no first sound to line the render up by: each whole number of the
# audio library's buffers of silence before the music is tried.
in_step=no
for lead in $(seq 0 4096 $((16 * 4096))); do
    [ "$lead" -le "$sound_from" ] || break
    result=$("$capture_probe" "$work/capture.raw" "$work/figure.wav" "$lead") || continue
    read -r _ _ _ muted_end compared <<<"$result"
    if [ $((compared - muted_end)) -ge "$bytes_per_second" ]; then
        in_step=yes
        break
    fi
done
[ "$in_step" = yes ] || fail "after M the module is not heard in step"

echo "== --music with a file that does not load: its reason, and silence"
capture_run "true" --music "$work/not a module.xm"
grep -q "^qor-nfo-viewer: $work/not a module.xm: .*; no music plays\$" "$work/stderr" ||
    fail "the bad module is not reported: $(cat "$work/stderr")"
# No module, no device opened: nothing captured at all.
[ ! -e "$work/capture.raw" ] || fail "the device was opened"

echo "== without the X core fonts the program draws its boxes itself"
start_x_server -screen 0 1024x768x24 -fp ""
# Waits for the box named $1 and checks that it is the drawn one (a red frame on grey); sets
# box, bx, by, bw and bh, and keeps screenshot $2.
drawn_box() {
    wait_until 20 has_window_named "$1" || fail "no box named $1"
    box=$(windows_named "$1" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$box")"
    bx=$X by=$Y bw=$WIDTH bh=$HEIGHT
    sleep 0.3
    shot "$2"
    keep "$2" $((bx - 20)) $((by - 20)) $((bw + 40)) $((bh + 40))
    [ "$("$probe" pixel "$work/$2.ppm" "$bx" "$by")" = FF0000 ] &&
        [ "$("$probe" pixel "$work/$2.ppm" $((bx + 1)) $((by + 1)))" = D1D1D1 ] ||
        fail "the box $1 is not the drawn one"
    local ink
    ink=$("$probe" others "$work/$2.ppm" $((bx + 2)) $((by + 2)) $((bx + bw - 2)) \
        $((by + bh - 40)) D1D1D1)
    [ "$ink" -gt 50 ] || fail "the box $1 shows no text"
}

launch_viewer "$work/empty" 2>"$work/stderr"
running=$launched
drawn_box "Whatz the hell" drawn-missing
press_in_box "Whatz the hell" Return
await_exit "$running" 10
[ "$code" = 0 ] || fail "exit code $code after the drawn missing-file box"
grep -qx "qor-nfo-viewer: cannot open Qor.nFO in $work/empty: No such file or directory" \
    "$work/stderr" || fail "the folder looked in is not named: $(cat "$work/stderr")"

launch_viewer "$work/empty" "$work/gone.nfo" 2>"$work/stderr"
running=$launched
drawn_box "Whatz the hell" drawn-named-missing
xdotool mousemove $((bx + bw / 2)) $((by + bh - 26)) click 1
await_exit "$running" 10
[ "$code" = 1 ] || fail "exit code $code after a click on OK"

open_viewer "$work/show"
press F1
drawn_box "Qor nFO Viewer" drawn-about
press_in_box "Qor nFO Viewer" Escape
wait_until 10 bash -c "! xdotool search --onlyvisible --classname '.*' | grep -qx $box" ||
    fail "Esc did not close the drawn about box"
has_viewer_window || fail "the viewer went with the about box"
close_viewer

echo "opening end to end: every check passed"
