"""The counter: the hinoki tray with its exit, the noren, the backgrounds per pack, the fixed obstacles."""

import math

from svg import (Svg, CELL, INSET, RADIUS, WOOD, GROOVE, CREAM, NORI, n, light, dark, mix, rrect_d, Rng)
from emblems import emblem, ACCENT
from skins import PACKS, SKIN_OF_PACK

BORDER = 36                  # the tray's rim round the 6 x 6 cells
TRAY = 6 * CELL + 2 * BORDER
EXIT_ROW = 2
HARD_ACCENT = "#8C7BFF"
DEFAULT_ACCENT = "#FF6B57"


def tray():
    s = Svg(TRAY, TRAY)
    rng = Rng(7)
    s.rect(4, 10, TRAY - 8, TRAY - 8, 44, fill="#3B2A1A", opacity=0.22, filter=s.blur(6))
    s.rect(0, 0, TRAY, TRAY, 44, fill=s.linear([(0, light(WOOD, 0.22)), (0.5, WOOD), (1, dark(WOOD, 0.08))]))
    ex_y = BORDER + EXIT_ROW * CELL
    # the exit: the floor runs on through the right rim
    floor = BORDER - 6
    s.rect(floor, floor, TRAY - 2 * floor, TRAY - 2 * floor, 20, fill=dark(WOOD, 0.16))
    s.rect(TRAY - BORDER - 10, ex_y, BORDER + 10, CELL, fill=dark(WOOD, 0.16))
    s.rect(BORDER - 2, BORDER - 2, 6 * CELL + 4, 6 * CELL + 4, 16,
           fill=s.linear([(0, light(WOOD, 0.3)), (1, light(WOOD, 0.12))]))
    s.rect(TRAY - BORDER - 12, ex_y + 3, BORDER + 12, CELL - 6, fill=s.linear(
        [(0, light(WOOD, 0.3)), (1, light(WOOD, 0.18))], 0, 0, 1, 0))
    grain = s.clip(f'<path d="{rrect_d(0, 0, TRAY, TRAY, 44)}"/>')
    s.open(clip_path=grain, opacity=0.3)
    y = 12.0
    while y < TRAY:
        amp, ph = rng.range(3, 9), rng.range(0, 6.28)
        pts = " ".join(f"{n(x)} {n(y + amp * math.sin(x / 140 + ph))}" for x in range(-20, TRAY + 40, 40))
        s.path("M" + pts, fill="none", stroke=GROOVE, stroke_width=rng.range(2, 3.5), stroke_linejoin="round")
        y += rng.range(18, 40)
    s.close()
    # faint grooves between cells, with a lit lower lip
    for k in range(1, 6):
        p = BORDER + k * CELL
        for x1, y1, x2, y2 in ((p, BORDER + 6, p, BORDER + 6 * CELL - 6), (BORDER + 6, p, BORDER + 6 * CELL - 6, p)):
            s.path(f"M{n(x1)} {n(y1)}L{n(x2)} {n(y2)}", stroke=GROOVE, stroke_width=4, stroke_linecap="round",
                   opacity=0.75)
            s.path(f"M{n(x1 + 2.5)} {n(y1 + 2.5)}L{n(x2 + 2.5)} {n(y2 + 2.5)}", stroke="#FFF3D8", stroke_width=2.5,
                   stroke_linecap="round", opacity=0.7)
    # inner rim shadow, open at the exit
    s.path(f"M{n(TRAY - BORDER)} {n(ex_y)}V{n(BORDER + 14)}Q{n(TRAY - BORDER)} {n(BORDER)} {n(TRAY - BORDER - 14)} {n(BORDER)}"
           f"H{n(BORDER + 14)}Q{n(BORDER)} {n(BORDER)} {n(BORDER)} {n(BORDER + 14)}V{n(TRAY - BORDER - 14)}"
           f"Q{n(BORDER)} {n(TRAY - BORDER)} {n(BORDER + 14)} {n(TRAY - BORDER)}H{n(TRAY - BORDER - 14)}"
           f"Q{n(TRAY - BORDER)} {n(TRAY - BORDER)} {n(TRAY - BORDER)} {n(TRAY - BORDER - 14)}V{n(ex_y + CELL)}",
           fill="none", stroke=dark(WOOD, 0.3), stroke_width=5, opacity=0.45)
    # two chevrons on the exit floor point the way out
    for k in range(2):
        x = TRAY - BORDER + 2 + k * 14
        s.path(f"M{n(x)} {n(ex_y + CELL / 2 - 16)}L{n(x + 10)} {n(ex_y + CELL / 2)}L{n(x)} {n(ex_y + CELL / 2 + 16)}",
               fill="none", stroke=GROOVE, stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
    s.rect(2, 2, TRAY - 4, TRAY - 4, 42, fill="none", stroke="#FFFFFF", stroke_width=3, opacity=0.35)
    return s


CURTAIN_W, CURTAIN_H = 92, 200


def curtain(accent="#2E4A7D"):
    """The noren over the exit: a rod and two cloth panels; the game sways it round its rod."""
    s = Svg(CURTAIN_W, CURTAIN_H)
    pw, top = 38, 14
    for i, x in enumerate((6, 6 + pw + 4)):
        d = (f"M{n(x)} {n(top)}H{n(x + pw)}V{n(CURTAIN_H - 12)}Q{n(x + pw * 0.75)} {n(CURTAIN_H - 4)} {n(x + pw / 2)} "
             f"{n(CURTAIN_H - 10)}Q{n(x + pw * 0.25)} {n(CURTAIN_H - 16)} {n(x)} {n(CURTAIN_H - 8)}Z")
        s.path(d, fill="#1A1A2E", opacity=0.25, transform="translate(3 5)")
        s.path(d, fill=s.linear([(0, light(accent, 0.1)), (1, dark(accent, 0.15))], 0, 0, 1, 0))
        s.rect(x + 4, top, 5, CURTAIN_H - 30, fill="#FFFFFF", opacity=0.12)
        s.path(f"M{n(x)} {n(CURTAIN_H - 40)}H{n(x + pw)}", stroke="#FFFFFF", stroke_width=3, opacity=0.5)
    # a cut maki, split by the two panels
    cx, cy = CURTAIN_W / 2, 86
    for side, clip_x in ((0, 6), (1, 6 + pw + 4)):
        c = s.clip(f'<rect x="{n(clip_x)}" y="0" width="{n(pw)}" height="{CURTAIN_H}"/>')
        s.open(clip_path=c)
        s.circle(cx, cy, 26, fill="#FFFFFF")
        s.circle(cx, cy, 19, fill=light(accent, 0.85))
        s.circle(cx, cy, 9, fill="#FF8A5C")
        s.close()
    s.rect(0, 4, CURTAIN_W, 14, 7, fill=s.linear([(0, "#B9895A"), (1, "#7A5230")]))
    s.circle(5, 11, 8, fill="#6B4526")
    s.circle(CURTAIN_W - 5, 11, 8, fill="#6B4526")
    s.rect(8, 6, CURTAIN_W - 16, 4, 2, fill="#FFFFFF", opacity=0.35)
    return s


def _seigaiha(s, ink):
    r, w = 54, 108
    inner = []
    for cx, cy in ((0, 0), (w, 0), (w / 2, r / 2), (0, r), (w, r)):
        inner.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{r}" fill="{CREAM}"/>')
        for k in range(4):
            rr = r - 4 - k * 12
            inner.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{rr}" fill="none" stroke="{ink}" stroke-width="4"/>')
    return s.pattern(w, r, "".join(inner))


def _asanoha(s, ink, a=96):
    h = a * math.sqrt(3) / 2
    lines = []
    for j in range(-1, 3):
        for i in range(-2, 3):
            off = (j % 2) * a / 2
            p1, p2 = (i * a + off, j * h), ((i + 1) * a + off, j * h)
            q = (i * a + off + a / 2, (j + 1) * h)
            q2 = (q[0] + a, q[1])
            for tri in ((p1, p2, q), (p2, q, q2)):
                gx, gy = sum(p[0] for p in tri) / 3, sum(p[1] for p in tri) / 3
                for (x1, y1), (x2, y2) in ((tri[0], tri[1]), (tri[1], tri[2]), (tri[2], tri[0])):
                    lines.append(f"M{n(x1)} {n(y1)}L{n(x2)} {n(y2)}")
                for x1, y1 in tri:
                    lines.append(f"M{n(x1)} {n(y1)}L{n(gx)} {n(gy)}")
    d = "".join(lines)
    return s.pattern(a, 2 * h, f'<path d="{d}" fill="none" stroke="{ink}" stroke-width="3"/>')


def _emblem_tile(s, pack, ink):
    sub = Svg(220, 220)
    emblem(sub, pack, 55, 55, 78, ink)
    emblem(sub, pack, 165, 165, 78, ink)
    return s.pattern(220, 220, "".join(sub.body), transform="rotate(-12)")


def background(kind, pack=None):
    s = Svg(1080, 1920)
    if kind == "hard":
        s.rect(0, 0, 1080, 1920, fill=s.linear([(0, "#33305A"), (1, "#1C1B33")]))
        s.rect(0, 0, 1080, 1920, fill=_asanoha(s, "#FFFFFF"), opacity=0.06)
        s.ellipse(540, 760, 760, 620, fill=s.radial([(0, ("#8C7BFF", 0.22)), (1, ("#8C7BFF", 0))]))
        return s
    accent = ACCENT.get(pack, DEFAULT_ACCENT)
    top = CREAM if pack is None else mix(CREAM, accent, 0.1)
    s.rect(0, 0, 1080, 1920, fill=s.linear([(0, top), (0.6, CREAM), (1, mix(CREAM, "#F2D9B8", 0.6))]))
    if pack is None:
        s.rect(0, 0, 1080, 1920, fill=_seigaiha(s, "#3B2A1A"), opacity=0.06)
    else:
        s.rect(0, 0, 1080, 1920, fill=_emblem_tile(s, pack, dark(accent, 0.2)), opacity=0.07)
        s.rect(0, 0, 1080, 1920, fill=_seigaiha(s, accent), opacity=0.035)
    s.ellipse(540, 820, 760, 640, fill=s.radial([(0, ("#FFFFFF", 0.55)), (1, ("#FFFFFF", 0))]))
    return s


def fixed(kind):
    """Single immovable cells: matte, darker, sitting heavy on their own shadow."""
    s = Svg(CELL, CELL)
    x, y, w = INSET, INSET, CELL - 2 * INSET
    s.rect(x + 2, y + 8, w - 4, w - 4, RADIUS, fill="#1A120C", opacity=0.45, filter=s.blur(3))
    s.rect(x, y, w, w, RADIUS, fill=s.linear([(0, "#6A5D52"), (1, "#4A4038")]))
    s.rect(x + 8, y + 8, w - 16, w - 16, RADIUS - 6, fill="none", stroke="#3A322C", stroke_width=4, opacity=0.8)
    for px, py in ((x + 18, y + 18), (x + w - 18, y + 18), (x + 18, y + w - 18), (x + w - 18, y + w - 18)):
        s.circle(px, py, 5, fill="#2E2722")
        s.circle(px - 1, py - 1, 2.5, fill="#8A7B6E")
    c = CELL / 2
    if kind == 0:      # soy-sauce dish
        s.circle(c, c + 5, 44, fill="#1A120C", opacity=0.5)
        s.circle(c, c, 44, fill="#BFC7CF")
        s.circle(c, c, 38, fill="#9AA6B2")
        s.circle(c, c, 31, fill=s.radial([(0, "#4A2A14"), (1, "#24130A")]))
        s.ellipse(c - 9, c - 10, 10, 5, fill="#7A5238", opacity=0.7)
        s.circle(c, c, 41, fill="none", stroke="#2F5A8A", stroke_width=3, stroke_dasharray="6 7")
    elif kind == 1:    # chopstick rest with a pair of chopsticks
        s.ellipse(c, c + 24, 40, 12, fill="#1A120C", opacity=0.45)
        s.path(f"M{n(c - 40)} {n(c + 10)}Q{n(c - 40)} {n(c - 8)} {n(c - 24)} {n(c - 2)}Q{n(c)} {n(c + 6)} {n(c + 24)} "
               f"{n(c - 2)}Q{n(c + 40)} {n(c - 8)} {n(c + 40)} {n(c + 10)}Q{n(c + 40)} {n(c + 22)} {n(c + 24)} {n(c + 22)}"
               f"H{n(c - 24)}Q{n(c - 40)} {n(c + 22)} {n(c - 40)} {n(c + 10)}Z", fill="#5E7C6E")
        for dx in (-9, 9):
            s.path(f"M{n(c - 40 + dx)} {n(c - 40)}L{n(c + 38 + dx)} {n(c + 20)}", stroke="#2A1B10",
                   stroke_width=11, stroke_linecap="round", opacity=0.4, transform="translate(3 5)")
            s.path(f"M{n(c - 40 + dx)} {n(c - 40)}L{n(c + 38 + dx)} {n(c + 20)}", stroke="#7A4A26",
                   stroke_width=10, stroke_linecap="round")
            s.path(f"M{n(c - 40 + dx)} {n(c - 40)}L{n(c - 22 + dx)} {n(c - 26)}", stroke="#3B2A1A",
                   stroke_width=10, stroke_linecap="round")
    else:              # a dish of pickled ginger and wasabi
        s.rect(c - 44, c - 40, 88, 84, 16, fill="#1A120C", opacity=0.45, transform="translate(0 5)")
        s.rect(c - 44, c - 40, 88, 84, 16, fill="#2E3440")
        s.rect(c - 38, c - 34, 76, 72, 12, fill="#3D4452")
        for k in range(4):
            s.path(f"M{n(c - 30 + k * 7)} {n(c + 14 - k * 10)}q16 -18 34 -4q-14 -4 -34 4Z", fill="#E8A6A0")
        s.path(f"M{n(c + 8)} {n(c + 24)}q10 -26 26 -8q4 14 -8 18q-10 4 -18 -10Z", fill="#8DBF4A")
    return s


def build(cat):
    cat.put("board_tray", "board/tray.svg", tray(), "board",
            "the hinoki tray with its 6 x 6 grooved cells and the exit gap on the right of row 2",
            gridOrigin=[BORDER, BORDER], exit={"row": EXIT_ROW, "x": TRAY - BORDER, "y": BORDER + EXIT_ROW * CELL,
                                                "width": BORDER, "height": CELL})
    cat.put("board_curtain", "board/curtain.svg", curtain(), "board",
            "the noren over the exit, drawn above the player block; sway it round its pivot when the block leaves",
            placeOnTray=[TRAY - BORDER - 16, BORDER + EXIT_ROW * CELL - 12], pivot=[CURTAIN_W / 2, 11])
    cat.put("bg_default", "backgrounds/default.svg", background("cream"), "background",
            "levels and daily puzzles: cream with seigaiha waves", accent=DEFAULT_ACCENT)
    cat.put("bg_hard", "backgrounds/hard.svg", background("hard"), "background",
            "every hard pack: indigo night counter with hemp-leaf lattice", accent=HARD_ACCENT)
    packs = {}
    for p in PACKS:
        cat.put(f"bg_{p}", f"backgrounds/{p}.svg", background("theme", p), "background",
                f"themed pack {p}: its emblem pattern and accent", accent=ACCENT[p])
        packs[p] = {"background": f"bg_{p}", "plate": f"plate_{p}", "accent": ACCENT[p], "skin": SKIN_OF_PACK[p]}
    kinds = ["soy-sauce dish", "chopstick rest", "ginger and wasabi dish"]
    for k, about in enumerate(kinds):
        cat.put(f"obstacle_fixed_{k}", f"blocks/fixed_{k}.svg", fixed(k), "fixed",
                f"fixed single-cell obstacle of kind {k}: {about}", obstacleFixed=k)
    return {"packs": packs, "fixedKinds": len(kinds)}
