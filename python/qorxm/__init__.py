"""qorxm: XM modules rendered by the qorxm engine library, from Python.

A thin layer over the library's C calls (through ctypes, nothing compiled): load a module
from a file or from bytes, read its facts, render one pass or a number of seconds into a
NumPy array of frames x 2 (int16, or float32 for the mix unclipped at full scale 1.0), or
into a WAV file. The frames are exactly those xmrender writes.

    import qorxm
    with qorxm.load("song.xm") as song:
        print(song.facts.title, song.facts.pass_frames)
        frames = song.render_pass()            # int16, shape (frames, 2)
        song.write_wav("song.wav")

The library is found through QORXM_LIBRARY (a path), beside the installed package, or on the
system's library path.
"""

import ctypes
import ctypes.util
import os
import struct
from dataclasses import dataclass

import numpy

__all__ = ["Error", "Facts", "Module", "load", "library_version"]

_MESSAGE_SIZE = 256
_CHUNK_FRAMES = 1 << 16


class Error(Exception):
    """A call of the library failed: code is its result, the text says what is wrong."""

    def __init__(self, code, message):
        super().__init__(message)
        self.code = code


class _ErrorRecord(ctypes.Structure):
    _fields_ = [("code", ctypes.c_int), ("message", ctypes.c_char * _MESSAGE_SIZE)]


class _FactsRecord(ctypes.Structure):
    _fields_ = [
        ("title", ctypes.c_char_p),
        ("tracker", ctypes.c_char_p),
        ("channels", ctypes.c_int),
        ("stored_channels", ctypes.c_int),
        ("orders", ctypes.c_int),
        ("restart_order", ctypes.c_int),
        ("patterns", ctypes.c_int),
        ("instruments", ctypes.c_int),
        ("samples", ctypes.c_int),
        ("linear_frequencies", ctypes.c_int),
        ("initial_speed", ctypes.c_int),
        ("initial_tempo", ctypes.c_int),
        ("pass_frames", ctypes.c_uint64),
        ("complete", ctypes.c_int),
    ]


@dataclass(frozen=True)
class Facts:
    """What the module holds. pass_frames is one pass at the module's rate, 0 when a pass
    would last over a day (it may never end)."""

    title: str
    tracker: str
    channels: int
    stored_channels: int
    orders: int
    restart_order: int
    patterns: int
    instruments: int
    samples: int
    linear_frequencies: bool
    initial_speed: int
    initial_tempo: int
    pass_frames: int
    complete: bool
    rate: int


def _library_path():
    given = os.environ.get("QORXM_LIBRARY")
    if given:
        return given
    try:
        from . import _installed  # written by the installation

        beside = os.path.join(os.path.dirname(__file__), _installed.LIBRARY)
        if os.path.exists(beside):
            return beside
    except ImportError:
        pass
    found = ctypes.util.find_library("qorxm")
    if found is None:
        raise OSError("libqorxm not found: install it or name it in QORXM_LIBRARY")
    return found


def _open_library():
    library = ctypes.CDLL(_library_path())
    player = ctypes.c_void_p
    calls = {
        "qorxm_load_file": (ctypes.c_int, [ctypes.c_char_p, ctypes.c_uint,
                                           ctypes.POINTER(player), ctypes.POINTER(_ErrorRecord)]),
        "qorxm_load_memory": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_uint,
                                             ctypes.POINTER(player), ctypes.POINTER(_ErrorRecord)]),
        "qorxm_free": (None, [player]),
        "qorxm_get_facts": (ctypes.c_int, [player, ctypes.POINTER(_FactsRecord)]),
        "qorxm_instrument_name": (ctypes.c_char_p, [player, ctypes.c_int]),
        "qorxm_warning": (ctypes.c_char_p, [player]),
        "qorxm_set_rate": (ctypes.c_int, [player, ctypes.c_uint32]),
        "qorxm_set_passes": (ctypes.c_int, [player, ctypes.c_uint32]),
        "qorxm_set_muted_channels": (ctypes.c_int, [player, ctypes.c_uint32]),
        "qorxm_render": (ctypes.c_size_t, [player, ctypes.c_void_p, ctypes.c_size_t]),
        "qorxm_render_float": (ctypes.c_size_t, [player, ctypes.c_void_p, ctypes.c_size_t]),
        "qorxm_seek_frame": (ctypes.c_int, [player, ctypes.c_uint64]),
        "qorxm_seek_order": (ctypes.c_int, [player, ctypes.c_int]),
        "qorxm_status_text": (ctypes.c_char_p, [ctypes.c_int]),
        "qorxm_version": (ctypes.c_char_p, []),
    }
    for name, (result, arguments) in calls.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library


_lib = None


def _library():
    global _lib
    if _lib is None:
        _lib = _open_library()
    return _lib


def _text(raw):
    return raw.decode("utf-8", "replace") if raw else ""


def _check(code):
    if code != 0:
        raise Error(code, _text(_library().qorxm_status_text(code)))


def library_version():
    """The library's version, "MAJOR.MINOR.PATCH"."""
    return _text(_library().qorxm_version())


class Module:
    """One loaded module and its play; made by load(). Close it (or use it in a with block)
    to free what the library holds."""

    def __init__(self, handle):
        self._handle = ctypes.c_void_p(handle)
        self._rate = 44100

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def __del__(self):
        self.close()

    def close(self):
        if getattr(self, "_handle", None) and self._handle.value:
            _library().qorxm_free(self._handle)
            self._handle = ctypes.c_void_p()

    def _player(self):
        if not self._handle.value:
            raise ValueError("the module is closed")
        return self._handle

    @property
    def facts(self):
        record = _FactsRecord()
        _check(_library().qorxm_get_facts(self._player(), ctypes.byref(record)))
        values = {name: getattr(record, name) for name, _ in _FactsRecord._fields_}
        values["title"] = _text(record.title)
        values["tracker"] = _text(record.tracker)
        values["linear_frequencies"] = bool(record.linear_frequencies)
        values["complete"] = bool(record.complete)
        return Facts(rate=self._rate, **values)

    @property
    def instrument_names(self):
        names = []
        while True:
            name = _library().qorxm_instrument_name(self._player(), len(names))
            if name is None:
                return names
            names.append(_text(name))

    @property
    def warning(self):
        """What the load had to accept ("the file ends early, ..."), or ""."""
        return _text(_library().qorxm_warning(self._player()))

    @property
    def rate(self):
        return self._rate

    @rate.setter
    def rate(self, frames_per_second):
        """The output rate, 8000 to 192000; play starts again from the beginning."""
        _check(_library().qorxm_set_rate(self._player(), int(frames_per_second)))
        self._rate = int(frames_per_second)

    def mute(self, channels):
        """Silences the pattern channels given (numbered from 1, as trackers number them);
        an empty list unmutes all."""
        mask = 0
        for channel in channels:
            if not 1 <= channel <= 32:
                raise ValueError("channels are numbered from 1 to 32")
            mask |= 1 << (channel - 1)
        _check(_library().qorxm_set_muted_channels(self._player(), mask))

    def seek(self, frame=None, order=None):
        """Moves play to the frame, or to where the song first enters the order entry (from
        0), exactly where an unbroken play from the start stands."""
        if (frame is None) == (order is None):
            raise ValueError("give a frame or an order")
        if frame is not None:
            _check(_library().qorxm_seek_frame(self._player(), int(frame)))
        else:
            _check(_library().qorxm_seek_order(self._player(), int(order)))

    def render(self, frames=None, seconds=None, dtype="int16"):
        """The next frames from where play stands, looping the song as often as needed: an
        array of frames x 2 (left, right), int16 or float32."""
        if (frames is None) == (seconds is None):
            raise ValueError("give frames or seconds")
        count = int(frames if frames is not None else round(seconds * self._rate))
        _check(_library().qorxm_set_passes(self._player(), 0))
        return self._render(count, dtype)

    def render_pass(self, dtype="int16"):
        """One pass of the song from its start, as xmrender renders it by default."""
        count = self.facts.pass_frames
        if count == 0:
            raise Error(9, "one pass of the song lasts over a day (it may never end)")
        _check(_library().qorxm_seek_frame(self._player(), 0))
        _check(_library().qorxm_set_passes(self._player(), 1))
        return self._render(count, dtype)

    def _render(self, count, dtype):
        dtype = numpy.dtype(dtype)
        if dtype == numpy.int16:
            call = _library().qorxm_render
        elif dtype == numpy.float32:
            call = _library().qorxm_render_float
        else:
            raise ValueError("dtype is int16 or float32")
        out = numpy.zeros((count, 2), dtype=dtype)
        done = 0
        while done < count:
            want = min(_CHUNK_FRAMES, count - done)
            pointer = out[done:].ctypes.data_as(ctypes.c_void_p)
            got = call(self._player(), pointer, want)
            done += got
            if got < want:
                return out[:done]
        return out

    def write_wav(self, path, frames=None):
        """Writes frames (by default one pass, rendered now) as a WAV file: 16-bit PCM for
        int16, 32-bit float for float32."""
        if frames is None:
            frames = self.render_pass()
        frames = numpy.ascontiguousarray(frames)
        floating = frames.dtype == numpy.float32
        if not floating and frames.dtype != numpy.int16:
            raise ValueError("frames are int16 or float32")
        data = frames.astype("<f4" if floating else "<i2").tobytes()
        width = 4 if floating else 2
        header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ",
                             16, 3 if floating else 1, 2, self._rate, self._rate * 2 * width,
                             2 * width, 8 * width, b"data", len(data))
        with open(path, "wb") as out:
            out.write(header)
            out.write(data)


def load(source, strict=False):
    """Loads a module from a path or from bytes; raises Error with the library's reason when
    it cannot (strict: refuse a file that ends early)."""
    handle = ctypes.c_void_p()
    error = _ErrorRecord()
    flags = 1 if strict else 0
    if isinstance(source, (bytes, bytearray, memoryview)):
        data = bytes(source)
        code = _library().qorxm_load_memory(data, len(data), flags, ctypes.byref(handle),
                                            ctypes.byref(error))
    else:
        code = _library().qorxm_load_file(os.fsencode(source), flags, ctypes.byref(handle),
                                          ctypes.byref(error))
    if code != 0:
        raise Error(code, _text(error.message) or _text(_library().qorxm_status_text(code)))
    return Module(handle.value)
