#!/bin/sh
# real_song_render.sh EMULATOR XMRENDER SONG DIGEST: the first 30 seconds of SONG rendered by
# the Windows xmrender (run by EMULATOR) have the SHA-256 DIGEST that the stored list of
# real-song renders holds: the Windows build plays exactly as the Linux build. A song that
# is not installed is skipped (exit 77).
set -eu
emulator=$1 xmrender=$2 song=$3 digest=$4
if [ ! -f "$song" ]; then
    echo "not installed: $song"
    exit 77
fi
# Wine's drive Z: is the root of this file system.
rendered=$("$emulator" "$xmrender" "Z:$song" -o - --format raw --frames 1323000 | sha256sum)
rendered=${rendered%% *}
if [ "$rendered" != "$digest" ]; then
    echo "$song: the Windows render's SHA-256 is $rendered, the stored one $digest"
    exit 1
fi
