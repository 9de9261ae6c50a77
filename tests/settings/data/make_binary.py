#!/usr/bin/env python3
# Writes the binary property-list fixtures beside this script (run once; the outputs are committed).
import datetime
import os
import plistlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, value):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=False))


settings = {"size": 2.5, "volume": 0.5}
write("nul-in-string.bplist", {"perf": True, "velmora.settings": settings, "note": "a\0b"})
write("nul-in-key.bplist", {"perf": True, "velmora.settings": settings, "no\0te": "ab"})
write("nul-in-utf16-key.bplist", {"perf": True, "velmora.settings": settings, "n\u00f6\0te": "ab"})
write("foreign-entries.bplist", {
    "perf": True,
    "velmora.settings": {"density": 0.75, "fishMin": 9, "waterFx": False},
    "recent": ["pond one", 42, [0.5, False]],
    "thumbnail": b"\x00\x01\x02\x03\xff",
    "lastRun": datetime.datetime(2024, 5, 17, 8, 30, 0, 250000),
    "launches": -7,
    "uid": plistlib.UID(3),
    "window": {"frame": [10, 20], "name": "m\u00e4in"},
})
