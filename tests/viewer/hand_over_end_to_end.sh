#!/usr/bin/env bash
# End-to-end test of a second start handing its file to the running viewer, in a virtual X
# server: the socket's mode and folder, the time until the first window shows the file, the
# picture it then shows, a killed viewer's stale socket, a viewer killed while its error box
# shows (the box goes with it and leaves the lock free), and a viewer that holds the lock
# but does not answer (a stopped process), which a later start names.
# Usage: hand_over_end_to_end.sh VIEWER PROBE SAMPLE_NFO OTHER_NFO
# Exits 77 (skipped) when the X server or the tools are not installed.
set -uo pipefail

viewer=$1
probe=$2
sample=$3
other=$4

here=$(cd "$(dirname "$0")" && pwd)
source "$here/x_session.sh"
start_x_server

mkdir "$work/show" "$work/elsewhere" "$work/empty"
cp "$sample" "$work/show/Qor.nFO"
cp "$other" "$work/elsewhere/other.nfo"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
title_is() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }

# Hands file $2 over from a start in folder $1 and sets took to the milliseconds until the
# window's title names it ($3).
hand_over() {
    local started
    started=$(now_ms)
    launch_viewer "$1" "$2"
    local deadline=$((started + 5000))
    until title_is "$3"; do
        [ "$(now_ms)" -lt $deadline ] || fail "the window did not take $2"
        sleep 0.01
    done
    took=$(($(now_ms) - started))
    await_exit "$launched" 10
    [ "$code" = 0 ] || fail "the start that handed $2 over ended with $code"
}

echo "== the socket: mode 0600 in a folder of mode 0700"
launch_viewer "$work/show"
first=$launched
await_viewer_window || fail "no viewer window"
title_is "Qor.nFO - Qor NFO Viewer" || fail "title $(xdotool getwindowname "$window")"
socket="$XDG_RUNTIME_DIR/qor-nfo-viewer.socket"
[ -S "$socket" ] || fail "no socket at $socket"
[ "$(stat -c %a "$socket")" = 600 ] || fail "socket mode $(stat -c %a "$socket")"
[ "$(stat -c %a "$XDG_RUNTIME_DIR")" = 700 ] || fail "folder mode"

echo "== a second start with a FILE shows it in the first window"
best=999999
for try in 1 2 3; do
    hand_over "$work/elsewhere" other.nfo "other.nfo - Qor NFO Viewer"
    [ $took -lt $best ] && best=$took
    hand_over "$work/elsewhere" "$work/show/Qor.nFO" "Qor.nFO - Qor NFO Viewer"
done
echo "shown after $best ms at best of three"
[ $best -le 200 ] || fail "the handed file took $best ms to show"
[ "$(viewer_windows | wc -l)" = 1 ] || fail "more than one viewer window"

echo "== the handed file paints as the same file opened at start"
hand_over "$work/elsewhere" other.nfo "other.nfo - Qor NFO Viewer"
press p Home
sleep 0.3
shot handed
press x
await_exit "$first" 10
[ "$code" = 0 ] || fail "exit code $code after X"
launch_viewer "$work/elsewhere" other.nfo
first=$launched
await_viewer_window || fail "no viewer window for other.nfo"
press p Home
sleep 0.3
shot opened
differ=$("$probe" differ "$work/handed.ppm" "$work/opened.ppm" "$wx" "$wy" $((wx + WIDTH)) \
    $((wy + HEIGHT)))
[ "$differ" = 0 ] || fail "$differ pixels differ from the file opened at start"

echo "== a killed viewer's socket does not stop the next start"
kill -9 "$first"
await_exit "$first" 10
[ -S "$socket" ] || fail "the killed viewer left no socket (the test needs it stale)"
launch_viewer "$work/show"
first=$launched
await_viewer_window || fail "no viewer window after a killed one"
hand_over "$work/elsewhere" other.nfo "other.nfo - Qor NFO Viewer"

echo "== a start that finds the lock held but no answer says so"
kill -STOP "$first"
launch_viewer "$work/elsewhere" other.nfo 2>"$work/stderr"
silent=$launched
wait_until 20 has_window_named "Whatz the hell" || fail "no box for a copy that does not answer"
press_in_box "Whatz the hell" Return
await_exit "$silent" 10
[ "$code" = 1 ] || fail "exit code $code for a copy that does not answer"
grep -q "other.nfo is not shown: another copy of the viewer (process $first) holds its lock but does not answer" \
    "$work/stderr" || fail "standard error: $(cat "$work/stderr")"
kill -CONT "$first"
press x
await_exit "$first" 10
[ "$code" = 0 ] || fail "exit code $code after X"

echo "== a viewer killed while its error box shows takes the box along and frees the lock"
launch_viewer "$work/empty"
boxed=$launched
wait_until 20 has_window_named "Whatz the hell" || fail "no missing-file box"
kill -9 "$boxed"
await_exit "$boxed" 10
wait_until 10 bash -c "! xdotool search --onlyvisible --name '^Whatz the hell$' >/dev/null" ||
    fail "the box outlived the viewer"
launch_viewer "$work/show"
await_viewer_window || fail "no viewer window after the killed box"
press x
await_exit "$launched" 10
[ "$code" = 0 ] || fail "exit code $code after X"
echo "passed"
