"""The qorxm Python module: what it renders is xmrender's output, sample for sample, for one
pass and for a length, in int16 and float32, at another rate and with channels muted; a
module loads from bytes as from its file; a refusal raises Error with the library's reason."""

import glob
import os
import subprocess
import sys
import tempfile
import unittest

try:
    import numpy
except ImportError:
    print("NumPy is not installed: skipped")
    sys.exit(77)

import qorxm

XMRENDER = os.environ["XMRENDER"]
THEME = os.environ["QOR_THEME"]


def songs():
    """The theme and, when installed, a few real songs."""
    found = sorted(glob.glob("/usr/share/games/heroes/**/*.xm", recursive=True))
    return [THEME] + found[:2]


def xmrender(song, *options, dtype="int16"):
    """xmrender's raw samples of the song as frames x 2."""
    result = subprocess.run([XMRENDER, song, "-o", "-", "--format", "raw", *options],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    return numpy.frombuffer(result.stdout, dtype="<i2" if dtype == "int16" else "<f4").reshape(-1, 2)


class RendersAsXmrender(unittest.TestCase):
    def test_one_pass_in_int16_and_float32(self):
        for song in songs():
            with self.subTest(song=song), qorxm.load(song) as module:
                frames = module.render_pass()
                self.assertEqual(frames.dtype, numpy.int16)
                self.assertEqual(frames.shape, (module.facts.pass_frames, 2))
                numpy.testing.assert_array_equal(frames, xmrender(song))
                floats = module.render_pass(dtype="float32")
                numpy.testing.assert_array_equal(floats, xmrender(song, "--float", dtype="float32"))

    def test_seconds_at_another_rate_with_a_channel_muted(self):
        with qorxm.load(THEME) as module:
            module.rate = 48000
            module.mute([1, 3])
            frames = module.render(seconds=3)
            self.assertEqual(frames.shape, (3 * 48000, 2))
            numpy.testing.assert_array_equal(
                frames, xmrender(THEME, "--rate", "48000", "--mute", "1,3", "--seconds", "3"))
            module.mute([])
            module.seek(frame=0)
            numpy.testing.assert_array_equal(module.render(frames=1000),
                                             xmrender(THEME, "--rate", "48000", "--frames", "1000"))

    def test_bytes_load_as_the_file_and_facts_match(self):
        with open(THEME, "rb") as source:
            data = source.read()
        with qorxm.load(data) as from_bytes, qorxm.load(THEME) as from_file:
            self.assertEqual(from_bytes.facts, from_file.facts)
            self.assertTrue(from_file.facts.complete)
            self.assertGreater(from_file.facts.pass_frames, 0)
            self.assertEqual(len(from_file.instrument_names), from_file.facts.instruments)
            numpy.testing.assert_array_equal(from_bytes.render(frames=44100),
                                             from_file.render(frames=44100))

    def test_a_wav_holds_the_pass(self):
        with tempfile.TemporaryDirectory() as folder, qorxm.load(THEME) as module:
            path = os.path.join(folder, "theme.wav")
            module.write_wav(path)
            with open(path, "rb") as written:
                data = written.read()
            self.assertEqual(data[:4], b"RIFF")
            numpy.testing.assert_array_equal(
                numpy.frombuffer(data[44:], dtype="<i2").reshape(-1, 2), xmrender(THEME))

    def test_a_refusal_raises_with_the_reason(self):
        with self.assertRaises(qorxm.Error) as raised:
            qorxm.load(b"not a module at all" * 20)
        self.assertEqual(raised.exception.code, 4)
        self.assertIn("not an XM module", str(raised.exception))
        with self.assertRaises(qorxm.Error) as missing:
            qorxm.load("/nonexistent/song.xm")
        self.assertEqual(missing.exception.code, 2)
        self.assertRegex(qorxm.library_version(), r"^\d+\.\d+\.\d+$")


if __name__ == "__main__":
    unittest.main(verbosity=2)
