#!/usr/bin/python3
"""Stages the web target's site: fonts subset to the characters the game can show (before
the link), then the page, manifest, icons and a service worker stamped with the build's
version (after it), and a size report.

  stage.py fonts SOURCE_DIR OUT_DIR
  stage.py site SOURCE_DIR SITE_DIR
  stage.py report SITE_DIR        (prints the size report again)
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import sys
import zlib

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONTS = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
PAGE_FILES = ["index.html", "page.js", "manifest.webmanifest"]
SOURCE_DIRS = ["engine", "base", "match", "players", "levels", "menu", "ads", "tools", "scenes",
               "content", "data", "app", "platform"]


def shown_characters(src):
    """Printable ASCII and Latin-1 (names the player types) plus every other character
    in the game's sources and data."""
    chars = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100))
    for top in SOURCE_DIRS:
        for root, _, names in os.walk(os.path.join(src, top)):
            for n in names:
                if n.endswith((".cpp", ".h", ".json")):
                    with open(os.path.join(root, n), encoding="utf-8", errors="ignore") as f:
                        text = f.read()
                    chars |= {c for c in text + escaped_text(text) if ord(c) > 0x7F}
    return chars


# A run of byte escapes ("\xE2\x98\x9C") or one code point escape ("\u261C", "\U0001F3C6").
ESCAPES = re.compile(r"((?:\\x[0-9A-Fa-f]{2})+)|\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def escaped_text(text):
    """The characters a source writes as escapes inside its string literals: byte runs read
    as UTF-8, as the compiler stores them, and code point escapes as themselves."""
    out = []
    for m in ESCAPES.finditer(text):
        if m.group(1):
            out.append(bytes.fromhex(m.group(1).replace("\\x", "")).decode("utf-8", errors="ignore"))
        else:
            code = int(m.group(2) or m.group(3), 16)
            if code <= 0x10FFFF and not 0xD800 <= code <= 0xDFFF:
                out.append(chr(code))
    return "".join(out)


def stage_fonts(src, out):
    from fontTools import subset
    os.makedirs(out, exist_ok=True)
    text = "".join(sorted(shown_characters(src)))
    for name in FONTS:
        options = subset.Options()
        options.layout_features = ["kern", "liga"]
        options.hinting = True
        options.name_IDs = ["*"]
        font = subset.load_font(os.path.join(FONT_DIR, name), options)
        sub = subset.Subsetter(options)
        sub.populate(text=text)
        sub.subset(font)
        subset.save_font(font, os.path.join(out, name), options)


def png(width, height, pixel):
    """A PNG from pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon(size, maskable):
    """The game's icon: a white ball on striped pitch green with a drawn, bending path."""
    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        stripe = int(v * 8) % 2
        r, g, b = (34, 128, 58) if stripe else (42, 146, 68)
        corner = 0.0 if maskable else 0.18
        # rounded square outside a maskable icon's full bleed
        dx, dy = max(corner - u, u - (1 - corner), 0), max(corner - v, v - (1 - corner), 0)
        if corner and dx * dx + dy * dy > corner * corner:
            return (0, 0, 0, 0)
        # the path: a curve from the ball towards the top right
        t = (u - 0.36) / 0.5
        if 0 <= t <= 1:
            py = 0.64 - 0.42 * t + 0.18 * t * (1 - t)
            if abs(v - py) < 0.022:
                return (255, 236, 110, 255)
        cx, cy, rad = 0.34, 0.66, 0.16
        d2 = (u - cx) ** 2 + (v - cy) ** 2
        if d2 < rad * rad:
            patch = (u - cx + 0.03) ** 2 + (v - cy + 0.03) ** 2 < (rad * 0.38) ** 2
            return (30, 30, 30, 255) if patch else (250, 250, 250, 255)
        return (r, g, b, 255)
    return png(size, size, pixel)


def stage_site(src, site):
    web = os.path.join(src, "web")
    for name in PAGE_FILES:
        shutil.copyfile(os.path.join(web, name), os.path.join(site, name))
    for size, name, maskable in [(192, "icon-192.png", False), (512, "icon-512.png", False),
                                 (512, "icon-maskable-512.png", True)]:
        with open(os.path.join(site, name), "wb") as f:
            f.write(icon(size, maskable))
    program = ["pitchline.js", "pitchline.wasm", "pitchline.data"]
    files = PAGE_FILES + program + ["icon-192.png", "icon-512.png", "icon-maskable-512.png"]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(f.read())
    version = digest.hexdigest()[:12]
    with open(os.path.join(web, "sw.js")) as f:
        sw = f.read().replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(sw)

    # The size report: what a first visit downloads, as sent compressed.
    rows, total = [], 0
    for name in ["index.html", "page.js"] + program + ["manifest.webmanifest", "sw.js"]:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total += packed
        rows.append((name, len(data), packed))
    with open(os.path.join(site, "size-report.json"), "w") as f:
        json.dump({"version": version, "gzipped_total": total,
                   "files": {n: {"bytes": r, "gzipped": p} for n, r, p in rows}}, f, indent=1)
    print_report(site)


def print_report(site):
    with open(os.path.join(site, "size-report.json")) as f:
        report = json.load(f)
    print("web: size report (version %s)" % report["version"])
    for name, sizes in report["files"].items():
        print("web:   %-22s %9d bytes  %9d gzipped" % (name, sizes["bytes"], sizes["gzipped"]))
    total = report["gzipped_total"]
    print("web:   %-22s %9s        %9d gzipped (%.2f MB; budget 3 MB)" % ("total", "", total, total / 1e6))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "report":
        print_report(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] in ("fonts", "site"):
        (stage_fonts if sys.argv[1] == "fonts" else stage_site)(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
