#!/bin/bash
# xmplay_tool.sh EMULATOR XMPLAY MODULE: the Windows xmplay's options and exit codes (0 every
# file played, 1 a file could not be played, 2 wrong arguments), a whole pass of MODULE played
# to its end on the wave output, and the keys read through the console: run on a terminal,
# h shows the key help and q quits at once.
set -u
emulator=$1 xmplay=$2 module=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0

# expect CODE TEXT ARGUMENTS...: the program ends with CODE and its output holds TEXT.
expect() {
    local code=$1 text=$2
    shift 2
    "$emulator" "$xmplay" "$@" </dev/null >"$folder/out.txt" 2>&1
    local got=$?
    if [ "$got" -ne "$code" ] || { [ -n "$text" ] && ! grep -q -- "$text" "$folder/out.txt"; }; then
        echo "xmplay $*: exit $got (expected $code), output:"
        cat "$folder/out.txt"
        failures=$((failures + 1))
    fi
}

expect 0 "usage: xmplay" --help
expect 2 "usage" --bogus
expect 1 "missing.xm" "$folder/missing.xm"
expect 0 "" "$module"

# On a terminal (Wine's console on a pseudo-terminal): h, then q well before the song ends.
started=$(date +%s)
(sleep 3; printf h; sleep 1; printf q) |
    script -qfec "$emulator $xmplay $module" /dev/null >"$folder/terminal.txt" 2>&1
code=$?
took=$(($(date +%s) - started))
# Wine's console wraps every character it writes in escape sequences: seen without them.
sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$folder/terminal.txt" >"$folder/plain.txt"
if [ "$code" -ne 0 ] || [ "$took" -gt 20 ] || ! grep -q "keys:" "$folder/plain.txt"; then
    echo "xmplay on a terminal: exit $code after $took s, output:"
    cat -v "$folder/terminal.txt"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
