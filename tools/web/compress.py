#!/usr/bin/env python3
"""Readies the built page for serving: copies each of the game's files
(dashers.js, .wasm, .data) under a name that carries a hash of its bytes, so
a browser and the offline copy may keep it for ever, lists them with their
sizes in files.json (the loading bar counts their bytes), adds the service
worker, the manifest and the icons, writes a gzip copy next to each file that
compresses well (the download a phone makes), and prints the sizes: raw and
as sent."""
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import icons  # noqa: E402

page = sys.argv[1]
VERSIONED = re.compile(r"^dashers\.[0-9a-f]{12}\.(js|wasm|data)$")

for name in ("sw.js", "manifest.webmanifest"):
    shutil.copyfile(os.path.join(here, name), os.path.join(page, name))
icons.write_icons(page)

files = []
fresh = set()
for name in ("dashers.js", "dashers.wasm", "dashers.data"):
    with open(os.path.join(page, name), "rb") as f:
        raw = f.read()
    stem, ext = os.path.splitext(name)
    versioned = f"{stem}.{hashlib.sha256(raw).hexdigest()[:12]}{ext}"
    path = os.path.join(page, versioned)
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.write(raw)
    fresh.add(versioned)
    files.append({"name": name, "url": versioned, "size": len(raw)})
# Earlier builds' copies go.
for name in os.listdir(page):
    if VERSIONED.match(name.removesuffix(".gz")) and name.removesuffix(".gz") not in fresh:
        os.remove(os.path.join(page, name))
with open(os.path.join(page, "files.json"), "w") as f:
    json.dump({"files": files}, f, indent=1)
    f.write("\n")

total_raw = total_sent = 0
shown = {f["url"]: f["name"] for f in files}
for name in sorted(os.listdir(page)):
    path = os.path.join(page, name)
    if not os.path.isfile(path) or name.endswith(".gz"):
        continue
    with open(path, "rb") as f:
        raw = f.read()
    packed_path = path + ".gz"
    sent = len(raw)
    if os.path.exists(packed_path) and os.path.getmtime(packed_path) >= os.path.getmtime(path):
        sent = os.path.getsize(packed_path)
    else:
        packed = gzip.compress(raw, compresslevel=9, mtime=0)
        if len(packed) < len(raw) * 0.9:
            with open(packed_path, "wb") as f:
                f.write(packed)
            sent = len(packed)
        elif os.path.exists(packed_path):
            os.remove(packed_path)
    # What a visit downloads: the versioned copies, not the plain names.
    if name in ("dashers.js", "dashers.wasm", "dashers.data"):
        continue
    total_raw += len(raw)
    total_sent += sent
    label = shown.get(name, name)
    print(f"  {label:<22} {len(raw) / 1024:8.0f} KiB, sent {sent / 1024:6.0f} KiB")
print(f"  {'download':<22} {total_raw / 1024:8.0f} KiB, sent {total_sent / 1024:6.0f} KiB")
