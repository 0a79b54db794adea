#!/bin/bash
# xmrender_tool.sh EMULATOR XMRENDER MODULE: the Windows xmrender's options, exit codes and output
# files behave as the Linux program's: 0 done, 1 the module or the output failed, 2 wrong
# arguments; a failed render leaves no file behind and never touches the file it replaces.
set -u
emulator=$1 xmrender=$2 module=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
failures=0

# expect CODE TEXT ARGUMENTS...: the program ends with CODE and its output holds TEXT.
expect() {
    local code=$1 text=$2
    shift 2
    "$emulator" "$xmrender" "$@" >out.txt 2>err.txt
    local got=$?
    if [ "$got" -ne "$code" ] || { [ -n "$text" ] && ! grep -q -- "$text" err.txt out.txt; }; then
        echo "xmrender $*: exit $got (expected $code), output:"
        cat out.txt err.txt
        failures=$((failures + 1))
    fi
}

mkdir folder
echo "not a module" >plain.txt
expect 0 "usage: xmrender" --help
expect 2 "unknown option" --bogus
expect 2 "usage" --resource 999
expect 1 "missing.xm" missing.xm -o out.wav
expect 1 "is a directory" folder -o out.wav
expect 1 "plain.txt" plain.txt -o out.wav
expect 1 "FLAC" --resource 999 -o song.flac --seconds 1
expect 0 "" --resource 999 --info
expect 0 "" --resource 999 -o song.wav --seconds 2
[ -f song.flac ] && { echo "a failed FLAC render left song.flac"; failures=$((failures + 1)); }

# A render replaces an existing file whole and leaves no temporary file beside it: the header,
# a second of samples and the song's tags (at most 72 bytes) after them.
head -c 100000000 /dev/zero >song.wav
expect 0 "" --resource 999 -o song.wav --seconds 1
size=$(stat -c %s song.wav)
samples=$((44 + 44100 * 4))
[ "$size" -ge "$samples" ] && [ "$size" -le $((samples + 72)) ] ||
    { echo "song.wav has $size bytes"; failures=$((failures + 1)); }
left=$(ls -A | grep -v -x -e folder -e plain.txt -e song.wav -e out.txt -e err.txt)
[ -z "$left" ] || { echo "left behind: $left"; failures=$((failures + 1)); }

# The module being rendered is never the output.
cp "$module" theme.xm
expect 1 "being rendered" theme.xm -o theme.xm --format wav
cmp -s theme.xm "$module" || { echo "theme.xm was changed"; failures=$((failures + 1)); }

# Paths are UTF-8 inside the program and reach Windows as UTF-16.
expect 0 "" --resource 999 -o "Grüße ♪.wav" --seconds 1
[ -f "Grüße ♪.wav" ] || { echo "no file under a UTF-8 name"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ]
