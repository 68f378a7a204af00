#!/usr/bin/env python3
"""Lays the built art out on one sheet and rasterises it, to look at everything side by side.

    tools/art/contact_sheet.py OUT.png [--only PREFIX ...] [--scale 0.5] [--width 2400]
"""

import argparse
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.environ.get('ART_DIR', os.path.join(os.path.dirname(os.path.dirname(HERE)), 'assets', 'art', 'game'))


def inline(path, prefix, x, y, scale):
    with open(path, encoding="utf-8") as f:
        t = f.read()
    t = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', t)
    t = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", t)
    w = float(re.search(r'width="([\d.]+)"', t).group(1))
    h = float(re.search(r'height="([\d.]+)"', t).group(1))
    vb = re.search(r'viewBox="([^"]+)"', t).group(1)
    t = re.sub(r"<svg [^>]*>", f'<svg x="{x}" y="{y}" width="{w * scale}" height="{h * scale}" viewBox="{vb}">', t,
               count=1)
    return t, w * scale, h * scale


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--only", nargs="*", default=[])
    ap.add_argument("--scale", type=float, default=0.5)
    ap.add_argument("--width", type=float, default=2400)
    ap.add_argument("--bg", default="#FFF6E8")
    a = ap.parse_args()
    with open(os.path.join(ART, "manifest.json"), encoding="utf-8") as f:
        assets = json.load(f)["assets"]
    names = [k for k in assets if not a.only or any(k.startswith(p) for p in a.only)]
    parts, x, y, row_h, pad = [], 10.0, 10.0, 0.0, 12
    for i, name in enumerate(names):
        svg, w, h = inline(os.path.join(ART, assets[name]["file"]), f"a{i}_", 0, 0, a.scale)
        if x + w > a.width and x > 10:
            x, y, row_h = 10.0, y + row_h + pad, 0.0
        parts.append(svg.replace('x="0" y="0"', f'x="{x}" y="{y}"', 1))
        x += w + pad
        row_h = max(row_h, h)
    total_h = y + row_h + 10
    doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{a.width}" height="{total_h}">'
           f'<rect width="100%" height="100%" fill="{a.bg}"/>' + "".join(parts) + "</svg>")
    tmp = a.out + ".svg"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(doc)
    subprocess.run(["rsvg-convert", "-o", a.out, tmp], check=True)
    print(f"sheet: {len(names)} assets, {a.out}")


if __name__ == "__main__":
    sys.exit(main())
