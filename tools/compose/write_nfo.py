#!/usr/bin/env python3
"""Writes the viewer's NFO texts as CP437 bytes with CRLF line ends.

    tools/compose/write_nfo.py REPOSITORY_ROOT

writes examples/Qor.nFO (the sample the run command shows) and the two small texts of the
viewer's tests, tests/viewer/data/short.nfo and tests/viewer/data/empty.nfo. The texts are
kept here as Unicode so that the line art can be edited; every character maps to one CP437
byte.
"""
import pathlib
import sys

WIDTH = 78  # the frame, within the viewer's 80 columns
INNER = WIDTH - 4  # text between "║ " and " ║"

LOGO = """\
 ▄▄████████▄▄     ▄▄████████▄▄     ██████████▄▄
███▀▀      ▀▀███ ███▀▀      ▀▀███  ███      ▀▀███
███          ███ ███          ███  ███        ███
███          ███ ███          ███  ███      ▄▄███
███     ▄▄   ███ ███          ███  ██████████▀▀
███      ▀█▄ ███ ███          ███  ███    ▀███▄
███▄▄      ▀████ ███▄▄      ▄▄███  ███      ▀███▄
 ▀▀███████████▀▀  ▀▀████████▀▀     ███        ▀███
              ▀█▄
"""


def framed(text=""):
    if len(text) > INNER:
        raise ValueError(f"line too wide ({len(text)}): {text}")
    return "║ " + text.ljust(INNER) + " ║"


def centred(text, width=INNER):
    return " " * ((width - len(text)) // 2) + text


def section(title):
    head = "▓▒░ " + title + " ░▒▓"
    return "──" + head + "─" * (INNER - 2 - len(head))


def rule(left, fill, right):
    return left + fill * (WIDTH - 2) + right


def band():
    return "  ░▒▓" + "█" * (WIDTH - 10) + "▓▒░"


def key_table(keys):
    key_width, text_width = 8, 52
    indent = " " * ((INNER - key_width - text_width - 3) // 2)
    rows = [indent + "┌" + "─" * key_width + "┬" + "─" * text_width + "┐"]
    for i, (key, text) in enumerate(keys):
        rows.append(indent + "│" + key.center(key_width) + "│ " + text.ljust(text_width - 1) + "│")
        if i + 1 < len(keys):
            rows.append(indent + "├" + "─" * key_width + "┼" + "─" * text_width + "┤")
    rows.append(indent + "└" + "─" * key_width + "┴" + "─" * text_width + "┘")
    return rows


def sample_nfo():
    logo = LOGO.rstrip("\n").split("\n")
    logo_width = max(len(line) for line in logo)
    head = [band(), rule("╔", "═", "╗"), framed()]
    head += [framed(centred(line.ljust(logo_width))) for line in logo]
    head += [
        framed(),
        framed(centred("▄▄▄  n F O   V I E W E R   v 0 . 4  ▄▄▄")),
        framed(centred("▀▀▀  scrolling text, tracked music  ▀▀▀")),
        framed(),
        rule("╠", "═", "╣"),
    ]
    body = ["", section("WHAT IS THIS"), ""]
    body += [
        "   You are reading an NFO: a plain text in the old PC character set, the",
        "   kind that came with every release, with its frame, its logo and its",
        "   little blocks of shade ░▒▓█. This viewer shows the file Qor.nFO from",
        "   the folder it is started in, in a small window without borders that",
        "   stays on top of the others. The text drifts slowly up until it has",
        "   left the window, then comes back down, and so on while it is open.",
        "",
        "   Meanwhile a song plays: an XM module carried inside the program and",
        "   played by its own little tracker engine, tick by tick, mixed in",
        "   software and sent to the sound card as 44100 Hz 16-bit stereo.",
        "",
        section("KEYS"),
        "",
    ]
    body += key_table([
        ("F1", "about the viewer"),
        ("+", "scroll faster (down to 5 ms a step)"),
        ("-", "scroll slower (up to 50 ms a step)"),
        ("P", "pause the scrolling, press again to go on"),
        ("X", "exit: the music stops, the window closes"),
        ("drag", "click anywhere and drag to move the window"),
    ])
    body += [
        "",
        section("THE MUSIC"),
        "",
        "   The theme song is not a file from anywhere: a small composer program",
        "   writes it note by note, and every instrument in it is synthesised in",
        "   code: square, saw and triangle waves, plucked strings, a soft pad and",
        "   filtered noise for the drums. The engine plays it with",
        "",
        "      ■ envelopes for volume and panning, with sustain, loops, fade-out",
        "      ■ arpeggios, slides, tone portamento, vibrato and tremolo",
        "      ■ retriggers, note delays and cuts, pattern loops and delays",
        "      ■ linear interpolation and click-free volume ramps",
        "",
        "   The song loops for as long as the window stays open.",
        "",
        section("GOOD TO KNOW"),
        "",
        "   ░ Only one viewer runs at a time: a second start quietly ends.",
        "   ▒ Without a sound device the viewer still scrolls, in silence.",
        "   ▓ No Qor.nFO in the folder? The viewer tells you and quits.",
        "   █ Any NFO will do: name it Qor.nFO and start the viewer there.",
        "",
        section("GREETINGS"),
        "",
        centred("Coded by Drovane"),
        centred("Thx to Pell and Kestrin for the comment"),
        "",
        centred("and hello to everyone who still reads the NFO first"),
        "",
    ]
    foot = [
        rule("╠", "═", "╣"),
        framed(centred("┌──────────────────────────────┐")),
        framed(centred("│  -= Qor nFO Viewer  v0.4 =-  │")),
        framed(centred("└──────────────────────────────┘")),
        rule("╚", "═", "╝"),
        band(),
    ]
    return head + [framed(line) for line in body] + foot


def short_nfo():
    # Shorter than the text area, with an ampersand that must be shown as it is.
    return [
        "┌──────────────────────────┐",
        "│ ░▒▓█  short & sweet █▓▒░ │",
        "└──────────────────────────┘",
    ]


def encode(lines):
    return "".join(line.rstrip() + "\r\n" for line in lines).encode("cp437")


def main():
    root = pathlib.Path(sys.argv[1])
    data = root / "tests" / "viewer" / "data"
    data.mkdir(parents=True, exist_ok=True)
    (root / "examples" / "Qor.nFO").write_bytes(encode(sample_nfo()))
    (data / "short.nfo").write_bytes(encode(short_nfo()))
    (data / "empty.nfo").write_bytes(b"")


if __name__ == "__main__":
    main()
