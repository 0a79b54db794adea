# What the viewer's end-to-end tests share: a temporary folder, virtual X servers, waiting for
# conditions and processes, starting the viewer ($viewer, set by the test), its windows and
# boxes, and screenshots. Sourced by the tests; it exits 77 (skipped) when the X server or the
# tools are not installed.

for tool in Xvfb xdotool xwd convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

# Polls the command until it succeeds, for at most $1 seconds.
wait_until() {
    local limit=$1
    shift
    local deadline=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

# Waits for process $1 to end within $2 seconds; sets code to its exit code or "timeout".
await_exit() {
    local pid=$1 limit=$2
    if ! wait_until "$limit" bash -c "! kill -0 $pid 2>/dev/null"; then
        code=timeout
        return
    fi
    wait "$pid"
    code=$?
}

# Starts a virtual X server with the options given (default: one 1024 x 768 screen) and makes
# it the display of what follows, with a fresh runtime folder and no sound device.
x_servers=0
start_x_server() {
    local options=("$@")
    [ ${#options[@]} -gt 0 ] || options=(-screen 0 1024x768x24)
    x_servers=$((x_servers + 1))
    local named="$work/display$x_servers"
    Xvfb -displayfd 3 "${options[@]}" -nolisten tcp 3>"$named" 2>"$work/xvfb$x_servers.log" &
    pids+=($!)
    wait_until 20 test -s "$named" || {
        echo "skipped: the virtual X server did not start"
        exit 77
    }
    export DISPLAY=":$(cat "$named")"
    export XDG_RUNTIME_DIR="$work/runtime$x_servers"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # A configuration folder of its own: no window place kept from another run.
    export XDG_CONFIG_HOME="$work/config$x_servers"
}

export SDL_AUDIODRIVER=dummy
session_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="suppressions=$session_folder/leak_suppressions.txt:print_suppressions=0"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# The viewer's window is titled with its file's name and the program's.
title_pattern=' - Qor NFO Viewer$'

# Visible windows whose name is exactly $1.
windows_named() {
    local window
    for window in $(xdotool search --onlyvisible --classname '.*' 2>/dev/null); do
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && echo "$window"
    done
}
has_window_named() { [ -n "$(windows_named "$1")" ]; }
viewer_windows() { xdotool search --onlyvisible --name "$title_pattern" 2>/dev/null; }
has_viewer_window() { [ -n "$(viewer_windows)" ]; }

# A screenshot of the whole screen as $work/$1.ppm.
shot() { xwd -root -silent | convert xwd:- "ppm:$work/$1.ppm"; }
# Keys $@ pressed in window $window.
press() {
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --delay 30 "$@"
}

# Starts the viewer in folder $1 with the arguments after it, in the background; sets launched
# to its process id.
launch_viewer() {
    local folder=$1
    shift
    (cd "$folder" && exec "$viewer" "$@") &
    launched=$!
    pids+=("$launched")
}

# Waits for the viewer's window; sets window, wx, wy, WIDTH and HEIGHT. Returns 1 when none
# comes.
await_viewer_window() {
    wait_until 20 has_viewer_window || return 1
    window=$(viewer_windows | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X
    wy=$Y
}

# A second copy started in folder $1 with the arguments after it ends at once with exit code 0
# and leaves one viewer window.
expect_second_copy_to_end() {
    launch_viewer "$@"
    await_exit "$launched" 10
    [ "$code" = 0 ] || fail "second copy: exit code $code"
    [ "$(viewer_windows | wc -l)" = 1 ] || fail "more than one viewer window"
}

# Presses key $2 in the box named $1; sets box to it.
press_in_box() {
    box=$(windows_named "$1" | head -n 1)
    xdotool windowfocus --sync "$box" 2>/dev/null
    xdotool key "$2"
}
