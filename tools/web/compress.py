#!/usr/bin/env python3
"""Writes a gzip copy next to each file of the page that compresses well, so the
server can hand out the smaller one (the download a phone makes), and prints
the sizes: raw and as sent."""
import gzip
import os
import sys

page = sys.argv[1]
total_raw = total_sent = 0
for name in sorted(os.listdir(page)):
    path = os.path.join(page, name)
    if not os.path.isfile(path) or name.endswith(".gz"):
        continue
    with open(path, "rb") as f:
        raw = f.read()
    packed = gzip.compress(raw, compresslevel=9, mtime=0)
    sent = len(raw)
    if len(packed) < len(raw) * 0.9:
        with open(path + ".gz", "wb") as f:
            f.write(packed)
        sent = len(packed)
    elif os.path.exists(path + ".gz"):
        os.remove(path + ".gz")
    total_raw += len(raw)
    total_sent += sent
    print(f"  {name:<14} {len(raw) / 1024:8.0f} KiB, sent {sent / 1024:6.0f} KiB")
print(f"  {'download':<14} {total_raw / 1024:8.0f} KiB, sent {total_sent / 1024:6.0f} KiB")
