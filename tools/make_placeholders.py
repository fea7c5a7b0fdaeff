#!/usr/bin/env python3
"""Writes placeholder pictures (PNG) and sounds (WAV) for the names in a manifest.

Usage: tools/make_placeholders.py MANIFEST.json [--assets DIR] [--force]

The manifest is a JSON object:
  {
    "sprites": [ {"path": "Texture2D/Square", "size": [64, 64], "color": "#ffffff",
                  "pivot": [0.5, 0.5], "pixelsPerUnit": 100}, ... ],
    "sounds":  [ {"path": "Audio/Common/click", "seconds": 0.3, "tone": 660}, ... ]
  }
Paths are relative to assets/Resources and have no extension. A sprite without "color" is
tinted from its name (the same tint the engine gives a missing picture). "pivot" or
"pixelsPerUnit" add a "<name>.sprite.json" sidecar. Existing files are kept unless --force,
so real art is never overwritten. Only the standard library is used.
"""
import argparse
import json
import math
import os
import struct
import sys
import wave
import zlib


def safe_path(path):
    if not isinstance(path, str) or not path or "\\" in path or "\0" in path:
        return False
    if path.startswith("/") or any(part in ("", ".", "..") for part in path.split("/")):
        return False
    return True


def name_tint(name):
    # FNV-1a over the UTF-8 bytes, hue from it, pastel; mirrors the engine's placeholder tint.
    h = 2166136261
    for b in name.encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    hue = (h % 360) / 60.0
    x = 1 - abs(math.fmod(hue, 2.0) - 1)
    sector = int(hue)
    r, g, b = [(1, x, 0), (x, 1, 0), (0, 1, x), (0, x, 1), (x, 0, 1), (1, 0, x)][min(sector, 5)]
    return tuple(int(round((0.55 + 0.4 * v) * 255)) for v in (r, g, b))


def parse_color(text):
    text = text.lstrip("#")
    if len(text) not in (6, 8):
        raise ValueError("colour must be #RRGGBB or #RRGGBBAA")
    vals = [int(text[i:i + 2], 16) for i in range(0, len(text), 2)]
    return tuple(vals[:3]), (vals[3] if len(vals) == 4 else 255)


def png_bytes(width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def placeholder_png(name, width, height, color=None, alpha=255):
    tint = color or name_tint(name)
    border = tuple(c // 2 for c in tint)
    bw = max(1, min(width, height) // 24)
    fill_px = bytes(tint) + bytes([alpha])
    border_px = bytes(border) + b"\xff"
    edge_row = border_px * width
    mid_row = border_px * min(bw, width) + fill_px * max(0, width - 2 * bw) + border_px * max(0, min(bw, width - bw))
    rows = [edge_row if (y < bw or y >= height - bw) else mid_row for y in range(height)]
    return png_bytes(width, height, rows)


def wav_write(path, seconds, tone):
    rate = 22050
    frames = max(1, int(rate * seconds))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        data = bytearray()
        for i in range(frames):
            # A soft tone with a fade so placeholders are audible but never click.
            env = min(1.0, i / (0.01 * rate), (frames - i) / (0.01 * rate))
            v = int(6000 * env * math.sin(2 * math.pi * tone * i / rate)) if tone > 0 else 0
            data += struct.pack("<h", v)
        w.writeframes(bytes(data))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("manifest")
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    ap.add_argument("--force", action="store_true")
    args = ap.parse_args(argv)
    with open(args.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    root = os.path.join(args.assets, "Resources")
    written = skipped = 0
    errors = []

    def target(path, ext):
        full = os.path.join(root, *path.split("/")) + ext
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    for entry in manifest.get("sprites", []):
        path = entry.get("path")
        if not safe_path(path):
            errors.append("bad sprite path %r" % (path,))
            continue
        size = entry.get("size", [100, 100])
        try:
            w, h = int(size[0]), int(size[1])
            if not (0 < w <= 8192 and 0 < h <= 8192):
                raise ValueError
            color, alpha = parse_color(entry["color"]) if "color" in entry else (None, 255)
        except (ValueError, TypeError, IndexError, KeyError):
            errors.append("bad size or colour for %s" % path)
            continue
        out = target(path, ".png")
        if os.path.exists(out) and not args.force:
            skipped += 1
        else:
            with open(out, "wb") as f:
                f.write(placeholder_png(path.split("/")[-1], w, h, color, alpha))
            written += 1
        if "pivot" in entry or "pixelsPerUnit" in entry:
            side = target(path, ".sprite.json")
            if not os.path.exists(side) or args.force:
                settings = {k: entry[k] for k in ("pivot", "pixelsPerUnit") if k in entry}
                settings["size"] = [w, h]
                with open(side, "w", encoding="utf-8") as f:
                    json.dump(settings, f, ensure_ascii=False)

    for entry in manifest.get("sounds", []):
        path = entry.get("path")
        if not safe_path(path):
            errors.append("bad sound path %r" % (path,))
            continue
        try:
            seconds = float(entry.get("seconds", 0.5))
            tone = float(entry.get("tone", 440))
            if not (0 < seconds <= 600):
                raise ValueError
        except (ValueError, TypeError):
            errors.append("bad length for %s" % path)
            continue
        out = target(path, ".wav")
        if os.path.exists(out) and not args.force:
            skipped += 1
            continue
        wav_write(out, seconds, tone)
        written += 1

    for e in errors:
        print("make_placeholders: " + e, file=sys.stderr)
    print("make_placeholders: %d written, %d kept" % (written, skipped))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
