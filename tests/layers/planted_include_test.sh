#!/usr/bin/env bash
# The layer check passes the project's own tree and refuses each wrong include planted in a
# small tree of its own.
set -euo pipefail
check=$1
source_root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$source_root" >/dev/null || { echo "the project's own tree fails the check"; exit 1; }

# folder of the planted file | the include it plants
planted=(
    "player/module|player/ring_render/player_state.h"
    "player/module|player/sequencer/channel_state.h"
    "player/module|platform/resources.h"
    "player/mixer|player/sequencer/pitch.h"
    "player/sequencer|player/output/play_position.h"
    "player/output|stream/song_list.h"
    "player/output|stream/audio_device.h"
    "player/output|platform/sdl_audio_device.h"
    "player/output|qorxm.h"
    "player/output|player/ring_render/render_block.h"
    "player/ring_render|qorxm.h"
    "qorxm|player/ring_render/ring_renderer.h"
    "qorxm|platform/resources.h"
    "qorxm|stream/stream_player.h"
    "stream|player/module/module.h"
    "stream|player/ring_render/render_block.h"
    "stream|qorxm/player_handle.h"
    "stream|platform/resources.h"
    "text|platform/canvas.h"
    "platform|viewer/viewer_window.h"
    "viewer|tools/common/song_loading.h"
    "utf|player/module/module.h"
    "utf|text/utf8.h"
    "tools/xmrender|player/sequencer/song_end.h"
    "tools/xmrender|qorxm/player_handle.h"
    "tools/compose|player/module/module.h"
    "tools/xmplay|player/output/play_position.h"
    "tools/xmplay|qorxm/player_handle.h"
    "tools/common|player/module/module_file.h"
    "viewer|player/module/module_file.h"
    "viewer|qorxm/player_handle.h"
)
for entry in "${planted[@]}"; do
    folder=${entry%%|*}
    include=${entry#*|}
    tree="$work/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$folder"
    printf '#include "%s"\n' "$include" >"$tree/$folder/planted.cpp"
    if "$check" "$tree" >/dev/null 2>&1; then
        echo "not refused: $include in $folder/"
        exit 1
    fi
done

# Includes that go downward pass.
tree="$work/tree"
rm -rf "$tree"
mkdir -p "$tree/player/output" "$tree/player/module" "$tree/viewer" "$tree/tools/xmrender" \
    "$tree/stream" "$tree/player/ring_render"
printf '#include "player/sequencer/tick_driver.h"\n#include "player/module/module.h"\n' \
    >"$tree/player/output/fine.cpp"
printf '#include "platform/canvas.h"\n#include "text/cp437.h"\n#include "qorxm.h"\n' \
    >"$tree/viewer/fine.cpp"
printf '#include "utf/wide_text.h"\n' >"$tree/player/module/fine.cpp"
printf '#include "qorxm.h"\n#include "tools/common/song_loading.h"\n#include "stream/song_list.h"\n' \
    >"$tree/tools/xmrender/fine.cpp"
printf '#include "qorxm.h"\n#include "stream/audio_device.h"\n' >"$tree/stream/fine.cpp"
printf '#include "player/output/sample_conversion.h"\n#include "player/sequencer/tick_driver.h"\n' \
    >"$tree/player/ring_render/fine.cpp"
"$check" "$tree" >/dev/null || { echo "downward includes refused"; exit 1; }
echo "layer check ok"
