#!/usr/bin/env python3
"""Writes the game's SVG art and its manifest under assets/art/game/, the same bytes on every run.

    tools/art/build_art.py            rewrite assets/art/game/
    tools/art/build_art.py --out DIR  write somewhere else
    tools/art/build_art.py --check    exit 1 when the committed files differ from what this builds
"""

import argparse
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import blocks          # noqa: E402
import board           # noqa: E402
import characters      # noqa: E402
import icons           # noqa: E402
from skins import SKINS, SKIN_ORDER  # noqa: E402
from svg import CELL   # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_OUT = os.path.join(ROOT, "assets", "art", "game")


class Catalogue:
    """Every file with its manifest entry; names are what the game asks for."""

    def __init__(self):
        self.files, self.entries = {}, {}

    def put(self, name, rel, svg, kind, use, **extra):
        if name in self.entries:
            raise ValueError(f"asset name used twice: {name}")
        self.files[rel] = svg.text()
        e = {"file": rel, "kind": kind, "px": [round(svg.w), round(svg.h)], "use": use}
        if svg.w % CELL == 0 and svg.h % CELL == 0 and kind in ("obstacle", "fixed", "player", "ghost"):
            e["cells"] = [svg.w // CELL, svg.h // CELL]
        e.update(extra)
        self.entries[name] = e

    def manifest(self, extra):
        doc = {"cell": CELL, "screen": [1080, 1920], **extra, "assets": dict(sorted(self.entries.items()))}
        return json.dumps(doc, indent=1, sort_keys=False, ensure_ascii=False) + "\n"


def build_blocks(cat):
    skins = {}
    for k, skin in enumerate(SKIN_ORDER):
        info = SKINS[skin]
        names = {}
        for length in (2, 3):
            variants = info[f"l{length}"]
            for vertical in (False, True):
                key = f"{'v' if vertical else 'h'}{length}"
                names[key] = []
                for i, look in enumerate(variants, start=1):
                    name = f"{skin}_{key}_{i}"
                    svg = blocks.obstacle(look, length, vertical, seed=k * 100 + length * 10 + i)
                    cat.put(name, f"blocks/{skin}/{key}_{i}.svg", svg, "obstacle",
                            f"obstacle block, skin {skin} ({info['about']}), {'vertical' if vertical else 'horizontal'}"
                            f" length {length}, variant {i}")
                    names[key].append(name)
        skins[skin] = {"about": info["about"], "blocks": names}
    for length in (2, 3):
        for vertical in (False, True):
            key = f"{'v' if vertical else 'h'}{length}"
            cat.put(f"hint_ghost_{key}", f"hint/ghost_{key}.svg", blocks.ghost(length, vertical), "ghost",
                    f"hint ghost: outline of a {'vertical' if vertical else 'horizontal'} length-{length} block "
                    "at its target cell; the game pulses its alpha")
    return skins


def build(out_files=None):
    cat = Catalogue()
    skins = build_blocks(cat)
    extra = {"skins": skins}
    extra.update(board.build(cat))
    extra.update(characters.build(cat))
    icons.build(cat)
    files = dict(cat.files)
    files["manifest.json"] = cat.manifest(extra)
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    files = build()
    if a.check:
        stale = [r for r, t in sorted(files.items()) if not _same(os.path.join(a.out, r), t)]
        extra = sorted(set(_existing(a.out)) - set(files))
        for r in stale:
            print(f"art: {r} differs from what tools/art/build_art.py writes", file=sys.stderr)
        for r in extra:
            print(f"art: {r} is not written by tools/art/build_art.py", file=sys.stderr)
        if stale or extra:
            print("art: run `make art` and commit assets/art/game/", file=sys.stderr)
            return 1
        print(f"art: {len(files)} files are current")
        return 0
    for r in sorted(set(_existing(a.out)) - set(files)):
        os.remove(os.path.join(a.out, r))
    for r, t in files.items():
        p = os.path.join(a.out, r)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        if not _same(p, t):
            with open(p, "w", encoding="utf-8", newline="\n") as f:
                f.write(t)
    print(f"art: wrote {len(files)} files to {os.path.relpath(a.out, ROOT) if a.out.startswith(ROOT) else a.out}")
    return 0


def _same(path, text):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            return f.read() == text
    except OSError:
        return False


def _existing(out):
    found = []
    for d, _, fs in os.walk(out):
        for f in fs:
            if f.endswith(".svg") or f == "manifest.json":
                found.append(os.path.relpath(os.path.join(d, f), out))
    return found


if __name__ == "__main__":
    sys.exit(main())
