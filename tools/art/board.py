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
    """The board's tray, the largest picture drawn with the board. Its shadow is softened by
    layers rather than a blur filter and its faint lines fade by stroke-opacity rather than
    opacity: librsvg makes a scratch picture of the tray's whole size for every filter and for
    every element or group with an opacity, and a filter needs several."""
    s = Svg(TRAY, TRAY)
    rng = Rng(7)
    s.soft_rect(4, 10, TRAY - 8, TRAY - 8, 44, fill="#3B2A1A", opacity=0.22, sd=6)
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
    s.open(clip_path=grain)
    y = 12.0
    while y < TRAY:
        amp, ph = rng.range(3, 9), rng.range(0, 6.28)
        pts = " ".join(f"{n(x)} {n(y + amp * math.sin(x / 140 + ph))}" for x in range(-20, TRAY + 40, 40))
        s.path("M" + pts, fill="none", stroke=GROOVE, stroke_width=rng.range(2, 3.5), stroke_linejoin="round",
               stroke_opacity=0.3)
        y += rng.range(18, 40)
    s.close()
    # faint grooves between cells, with a lit lower lip
    for k in range(1, 6):
        p = BORDER + k * CELL
        for x1, y1, x2, y2 in ((p, BORDER + 6, p, BORDER + 6 * CELL - 6), (BORDER + 6, p, BORDER + 6 * CELL - 6, p)):
            s.path(f"M{n(x1)} {n(y1)}L{n(x2)} {n(y2)}", stroke=GROOVE, stroke_width=4, stroke_linecap="round",
                   stroke_opacity=0.75)
            s.path(f"M{n(x1 + 2.5)} {n(y1 + 2.5)}L{n(x2 + 2.5)} {n(y2 + 2.5)}", stroke="#FFF3D8", stroke_width=2.5,
                   stroke_linecap="round", stroke_opacity=0.7)
    # inner rim shadow, open at the exit
    s.path(f"M{n(TRAY - BORDER)} {n(ex_y)}V{n(BORDER + 14)}Q{n(TRAY - BORDER)} {n(BORDER)} {n(TRAY - BORDER - 14)} {n(BORDER)}"
           f"H{n(BORDER + 14)}Q{n(BORDER)} {n(BORDER)} {n(BORDER)} {n(BORDER + 14)}V{n(TRAY - BORDER - 14)}"
           f"Q{n(BORDER)} {n(TRAY - BORDER)} {n(BORDER + 14)} {n(TRAY - BORDER)}H{n(TRAY - BORDER - 14)}"
           f"Q{n(TRAY - BORDER)} {n(TRAY - BORDER)} {n(TRAY - BORDER)} {n(TRAY - BORDER - 14)}V{n(ex_y + CELL)}",
           fill="none", stroke=dark(WOOD, 0.3), stroke_width=5, stroke_opacity=0.45)
    # two chevrons on the exit floor point the way out
    for k in range(2):
        x = TRAY - BORDER + 2 + k * 14
        s.path(f"M{n(x)} {n(ex_y + CELL / 2 - 16)}L{n(x + 10)} {n(ex_y + CELL / 2)}L{n(x)} {n(ex_y + CELL / 2 + 16)}",
               fill="none", stroke=GROOVE, stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
    s.rect(2, 2, TRAY - 4, TRAY - 4, 42, fill="none", stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.35)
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
    """The whole screen. Its patterns are faded by fill-opacity, not opacity: on a lone shape the
    two paint the same, but opacity makes librsvg draw the shape into a screen-sized scratch
    picture first, megabytes at phone resolution."""
    s = Svg(1080, 1920)
    if kind == "hard":
        s.rect(0, 0, 1080, 1920, fill=s.linear([(0, "#33305A"), (1, "#1C1B33")]))
        s.rect(0, 0, 1080, 1920, fill=_asanoha(s, "#FFFFFF"), fill_opacity=0.06)
        s.ellipse(540, 760, 760, 620, fill=s.radial([(0, ("#8C7BFF", 0.22)), (1, ("#8C7BFF", 0))]))
        return s
    accent = ACCENT.get(pack, DEFAULT_ACCENT)
    top = CREAM if pack is None else mix(CREAM, accent, 0.1)
    s.rect(0, 0, 1080, 1920, fill=s.linear([(0, top), (0.6, CREAM), (1, mix(CREAM, "#F2D9B8", 0.6))]))
    if pack is None:
        s.rect(0, 0, 1080, 1920, fill=_seigaiha(s, "#3B2A1A"), fill_opacity=0.06)
    else:
        s.rect(0, 0, 1080, 1920, fill=_emblem_tile(s, pack, dark(accent, 0.2)), fill_opacity=0.07)
        s.rect(0, 0, 1080, 1920, fill=_seigaiha(s, accent), fill_opacity=0.035)
    s.ellipse(540, 820, 760, 640, fill=s.radial([(0, ("#FFFFFF", 0.55)), (1, ("#FFFFFF", 0))]))
    return s


# The fixed obstacles of the hard packs, one look per pack: what sits on the cell, and the matte
# slab under it (top colour, bottom colour, edge). Every one is darker than the sushi, has no
# gloss and sits heavy on its own shadow, so it reads as immovable.
FIXED = [
    ("soy-sauce dish", ("#6A5D52", "#4A4038", "#3A322C")),
    ("chopstick rest", ("#6A5D52", "#4A4038", "#3A322C")),
    ("ginger and wasabi dish", ("#6A5D52", "#4A4038", "#3A322C")),
    ("river stones on granite", ("#8A8D90", "#5E6266", "#4A4D50")),
    ("block of ice", ("#9CC8DC", "#6E9FB8", "#5A88A0")),
    ("bamboo stalks on a bamboo mat", ("#8C8A4A", "#66652E", "#4E4D22")),
    ("black lacquer box with gold", ("#3A2226", "#22141A", "#120A0C")),
    ("carved jade tile", ("#3F8A6A", "#2A6A4E", "#1E5039")),
    ("cast-iron teapot", ("#4C4A48", "#33312F", "#242220")),
    ("sake flask and cup", ("#8A5A3A", "#6A4128", "#4E2E1A")),
    ("cedar measuring box", ("#A8723E", "#80522A", "#643E1E")),
    ("mossy stone", ("#6E7466", "#4E5448", "#3C4036")),
    ("hammered copper", ("#B8643A", "#8A4426", "#6A321A")),
    ("blue-and-white porcelain dish", ("#5A6678", "#3E4858", "#2E3644")),
    ("matcha bowl", ("#5A4A3A", "#3E3226", "#2E241A")),
    ("pink salt block", ("#D89A94", "#B0706A", "#945650")),
    ("kintsugi bowl", ("#4A4450", "#322E38", "#242028")),
    ("lava stone with embers", ("#3E3634", "#282220", "#1A1514")),
]


def fixed(kind):
    """A single immovable cell: its slab, then what sits on it."""
    s = Svg(CELL, CELL)
    x, y, w = INSET, INSET, CELL - 2 * INSET
    top, bottom, edge = FIXED[kind][1]
    s.rect(x + 2, y + 8, w - 4, w - 4, RADIUS, fill="#1A120C", opacity=0.45, filter=s.blur(3))
    s.rect(x, y, w, w, RADIUS, fill=s.linear([(0, top), (1, bottom)]))
    s.rect(x + 8, y + 8, w - 16, w - 16, RADIUS - 6, fill="none", stroke=edge, stroke_width=4, opacity=0.8)
    c = CELL / 2
    if kind < 3:
        for px, py in ((x + 18, y + 18), (x + w - 18, y + 18), (x + 18, y + w - 18), (x + w - 18, y + w - 18)):
            s.circle(px, py, 5, fill="#2E2722")
            s.circle(px - 1, py - 1, 2.5, fill="#8A7B6E")
    _FIXED_DRAW[kind](s, c, Rng(kind * 13 + 5))
    return s


def _shadow_circle(s, cx, cy, r):
    s.circle(cx, cy + 5, r, fill="#1A120C", opacity=0.5)


def _soy(s, c, rng):
    _shadow_circle(s, c, c, 44)
    s.circle(c, c, 44, fill="#BFC7CF")
    s.circle(c, c, 38, fill="#9AA6B2")
    s.circle(c, c, 31, fill=s.radial([(0, "#4A2A14"), (1, "#24130A")]))
    s.ellipse(c - 9, c - 10, 10, 5, fill="#7A5238", opacity=0.7)
    s.circle(c, c, 41, fill="none", stroke="#2F5A8A", stroke_width=3, stroke_dasharray="6 7")


def _chopsticks(s, c, rng):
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


def _ginger(s, c, rng):
    s.rect(c - 44, c - 40, 88, 84, 16, fill="#1A120C", opacity=0.45, transform="translate(0 5)")
    s.rect(c - 44, c - 40, 88, 84, 16, fill="#2E3440")
    s.rect(c - 38, c - 34, 76, 72, 12, fill="#3D4452")
    for k in range(4):
        s.path(f"M{n(c - 30 + k * 7)} {n(c + 14 - k * 10)}q16 -18 34 -4q-14 -4 -34 4Z", fill="#E8A6A0")
    s.path(f"M{n(c + 8)} {n(c + 24)}q10 -26 26 -8q4 14 -8 18q-10 4 -18 -10Z", fill="#8DBF4A")


def _stones(s, c, rng):
    for _ in range(40):
        s.circle(rng.range(16, CELL - 16), rng.range(16, CELL - 16), rng.range(1.5, 3.5),
                 fill=["#B8BBBE", "#3E4144", "#D8D6D0"][int(rng.next() * 3)], opacity=0.7)
    for cx, cy, rx, ry, col in ((c - 2, c + 18, 42, 20, "#6E6A66"), (c + 4, c - 6, 32, 16, "#9A958E"),
                                (c - 4, c - 26, 20, 11, "#C4BEB4")):
        s.ellipse(cx, cy + 6, rx, ry, fill="#1A120C", opacity=0.45)
        s.ellipse(cx, cy, rx, ry, fill=s.linear([(0, light(col, 0.12)), (1, dark(col, 0.15))]))


def _ice(s, c, rng):
    d = f"M{n(c - 40)} {n(c - 30)}L{n(c - 8)} {n(c - 44)}L{n(c + 40)} {n(c - 34)}L{n(c + 44)} {n(c + 30)}L{n(c + 6)} {n(c + 44)}L{n(c - 42)} {n(c + 34)}Z"
    s.path(d, fill="#1A3A4A", opacity=0.4, transform="translate(0 6)")
    s.path(d, fill=s.linear([(0, "#E4F4FA"), (0.5, "#B6DCEA"), (1, "#86B8CE")]))
    s.path(f"M{n(c - 40)} {n(c - 30)}L{n(c - 8)} {n(c - 44)}L{n(c + 40)} {n(c - 34)}L{n(c + 4)} {n(c - 18)}Z",
           fill="#F4FBFE", opacity=0.8)
    s.path(f"M{n(c + 4)} {n(c - 18)}L{n(c + 44)} {n(c + 30)}M{n(c + 4)} {n(c - 18)}L{n(c - 42)} {n(c + 34)}"
           f"M{n(c + 4)} {n(c - 18)}L{n(c + 6)} {n(c + 44)}", stroke="#FFFFFF", stroke_width=2.5, opacity=0.7)
    s.path(f"M{n(c - 16)} {n(c + 6)}l10 8l-4 10l12 6M{n(c + 18)} {n(c + 2)}l-6 12l8 6", fill="none",
           stroke="#6E9FB8", stroke_width=2.5, stroke_linecap="round")


def _bamboo(s, c, rng):
    for k in range(7):
        s.path(f"M{n(18)} {n(20 + k * 17)}H{n(CELL - 18)}", stroke="#55542A", stroke_width=3, opacity=0.8)
    for k, cx in enumerate((c - 30, c, c + 30)):
        top, bot = c - 46 + (k % 2) * 6, c + 46 - (k % 2) * 4
        s.rect(cx - 12, top + 6, 26, bot - top, 12, fill="#1A120C", opacity=0.4)
        s.rect(cx - 13, top, 26, bot - top, 12, fill=s.linear([(0, "#8CBF5A"), (0.5, "#6A9E3E"), (1, "#4E7E2C")], 0, 0, 1, 0))
        for ny in (top + (bot - top) * 0.36, top + (bot - top) * 0.7):
            s.path(f"M{n(cx - 13)} {n(ny)}H{n(cx + 13)}", stroke="#3E6A22", stroke_width=4)
            s.path(f"M{n(cx - 13)} {n(ny + 3)}H{n(cx + 13)}", stroke="#A8D27A", stroke_width=2, opacity=0.7)


def _lacquer(s, c, rng):
    s.rect(c - 42, c - 40, 84, 84, 10, fill="#000000", opacity=0.45, transform="translate(0 5)")
    s.rect(c - 42, c - 40, 84, 84, 10, fill="#1A1012")
    s.rect(c - 36, c - 34, 72, 72, 6, fill=s.linear([(0, "#8A1E24"), (1, "#5E1216")]))
    s.rect(c - 36, c - 34, 72, 72, 6, fill="none", stroke="#D9A93A", stroke_width=3)
    for a in range(8):
        s.ellipse(c, c + 2 - 14, 5, 12, fill="#E8BE4E", transform=f"rotate({a * 45} {n(c)} {n(c + 2)})")
    s.circle(c, c + 2, 7, fill="#8A1E24", stroke="#E8BE4E", stroke_width=3)


def _jade(s, c, rng):
    s.circle(c, c + 5, 44, fill="#0E2A1E", opacity=0.45)
    s.circle(c, c, 44, fill=s.radial([(0, "#7CC8A0"), (0.7, "#4EA47A"), (1, "#2E7A56")], fx=0.4, fy=0.35))
    s.circle(c, c, 15, fill="#2A6A4E")
    s.circle(c, c, 15, fill="none", stroke="#1E5039", stroke_width=3)
    s.circle(c, c, 30, fill="none", stroke="#2E7A56", stroke_width=3, stroke_dasharray="3 6", opacity=0.9)
    s.path(f"M{n(c - 30)} {n(c - 18)}Q{n(c - 20)} {n(c - 34)} {n(c)} {n(c - 38)}", fill="none", stroke="#B8E8CC",
           stroke_width=3, stroke_linecap="round", opacity=0.6)


def _teapot(s, c, rng):
    s.ellipse(c, c + 30, 40, 10, fill="#000000", opacity=0.45)
    s.path(f"M{n(c + 30)} {n(c)}q22 -6 20 -26", fill="none", stroke="#2A2826", stroke_width=9, stroke_linecap="round")
    s.path(f"M{n(c - 28)} {n(c - 18)}Q{n(c)} {n(c - 56)} {n(c + 28)} {n(c - 18)}", fill="none", stroke="#5A4A3A",
           stroke_width=6)
    s.ellipse(c, c + 6, 36, 30, fill=s.radial([(0, "#5A5856"), (1, "#2A2826")], fx=0.35, fy=0.3))
    for row in range(3):
        for k in range(5):
            s.circle(c - 22 + k * 11 + (row % 2) * 5, c - 6 + row * 11, 3, fill="#6A6866")
    s.ellipse(c, c - 20, 16, 6, fill="#3A3836")
    s.circle(c, c - 24, 4, fill="#6A6866")


def _sake(s, c, rng):
    s.ellipse(c - 10, c + 36, 26, 8, fill="#000000", opacity=0.4)
    d = (f"M{n(c - 18)} {n(c - 40)}H{n(c - 2)}V{n(c - 30)}Q{n(c + 16)} {n(c - 8)} {n(c + 12)} {n(c + 20)}"
         f"Q{n(c + 8)} {n(c + 38)} {n(c - 10)} {n(c + 38)}Q{n(c - 28)} {n(c + 38)} {n(c - 32)} {n(c + 20)}"
         f"Q{n(c - 36)} {n(c - 8)} {n(c - 18)} {n(c - 30)}Z")
    s.path(d, fill=s.linear([(0, "#F4EEE2"), (1, "#CFC6B4")], 0, 0, 1, 0))
    s.path(f"M{n(c - 26)} {n(c + 4)}Q{n(c - 10)} {n(c - 6)} {n(c + 8)} {n(c + 4)}", fill="none", stroke="#2F4A7A",
           stroke_width=4)
    s.ellipse(c + 28, c + 30, 16, 6, fill="#000000", opacity=0.4)
    s.path(f"M{n(c + 14)} {n(c + 14)}H{n(c + 42)}L{n(c + 38)} {n(c + 28)}H{n(c + 18)}Z", fill="#F4EEE2")
    s.ellipse(c + 28, c + 14, 14, 4, fill="#E8D8A8")


def _masu(s, c, rng):
    s.rect(c - 40, c - 36, 80, 80, 6, fill="#000000", opacity=0.4, transform="translate(0 5)")
    s.rect(c - 40, c - 40, 80, 80, 6, fill="#D8A868")
    s.rect(c - 30, c - 30, 60, 60, 3, fill="#9A6A3A")
    s.rect(c - 30, c - 30, 60, 60, 3, fill=s.linear([(0, ("#000000", 0.25)), (0.3, ("#000000", 0))]))
    for k in range(4):
        s.path(f"M{n(c - 38)} {n(c - 34 + k * 4)}H{n(c + 38)}", stroke="#C08E52", stroke_width=1.5, opacity=0.6)
    for (x1, y1, x2, y2) in ((c - 40, c - 40, c - 30, c - 30), (c + 40, c - 40, c + 30, c - 30),
                             (c - 40, c + 40, c - 30, c + 30), (c + 40, c + 40, c + 30, c + 30)):
        s.path(f"M{n(x1)} {n(y1)}L{n(x2)} {n(y2)}", stroke="#B88448", stroke_width=2.5)
    s.path(f"M{n(c - 14)} {n(c - 8)}h28M{n(c)} {n(c - 16)}v34M{n(c - 12)} {n(c + 10)}h24", stroke="#3B2A1A",
           stroke_width=4, stroke_linecap="round", opacity=0.6)


def _moss(s, c, rng):
    d = f"M{n(c - 44)} {n(c + 14)}Q{n(c - 46)} {n(c - 30)} {n(c - 6)} {n(c - 38)}Q{n(c + 40)} {n(c - 42)} {n(c + 44)} {n(c + 6)}Q{n(c + 44)} {n(c + 40)} {n(c)} {n(c + 40)}Q{n(c - 40)} {n(c + 42)} {n(c - 44)} {n(c + 14)}Z"
    s.path(d, fill="#1A120C", opacity=0.45, transform="translate(0 6)")
    s.path(d, fill=s.linear([(0, "#8E8A84"), (1, "#5A5650")]))
    c2 = s.clip(f'<path d="{d}"/>')
    s.open(clip_path=c2)
    s.path(f"M{n(c - 50)} {n(c - 4)}Q{n(c - 30)} {n(c - 16)} {n(c - 14)} {n(c - 6)}Q{n(c + 4)} {n(c - 20)} {n(c + 22)} {n(c - 8)}"
           f"Q{n(c + 36)} {n(c - 18)} {n(c + 50)} {n(c - 6)}V{n(c - 60)}H{n(c - 50)}Z", fill="#5E8A3A")
    for _ in range(30):
        s.circle(rng.range(c - 44, c + 44), rng.range(c - 40, c - 6), rng.range(2, 4.5), fill="#7EAE4E")
    s.close()


def _copper(s, c, rng):
    s.circle(c, c + 5, 42, fill="#2A120A", opacity=0.45)
    s.circle(c, c, 42, fill=s.radial([(0, "#E08A58"), (0.7, "#B8643A"), (1, "#7A3A1E")], fx=0.4, fy=0.35))
    s.circle(c, c, 42, fill="none", stroke="#6A321A", stroke_width=4)
    for _ in range(26):
        a, r = rng.range(0, 6.283), rng.range(6, 34)
        s.circle(c + r * math.cos(a), c + r * math.sin(a), rng.range(3, 5), fill="#F0A878", opacity=0.45)
    s.path(f"M{n(c - 42)} {n(c)}h-10M{n(c + 42)} {n(c)}h10", stroke="#6A321A", stroke_width=8, stroke_linecap="round")


def _porcelain(s, c, rng):
    _shadow_circle(s, c, c, 44)
    s.circle(c, c, 44, fill="#F4F2EC")
    s.circle(c, c, 44, fill="none", stroke="#2B4C7E", stroke_width=5)
    s.circle(c, c, 30, fill="none", stroke="#2B4C7E", stroke_width=2.5)
    for k in range(3):
        yy = c - 12 + k * 12
        s.path(f"M{n(c - 24)} {n(yy)}q6 -8 12 0t12 0t12 0t12 0", fill="none", stroke="#3A5E94", stroke_width=3)
    for a in range(12):
        s.circle(c, c - 37, 3, fill="#2B4C7E", transform=f"rotate({a * 30} {n(c)} {n(c)})")


def _matcha(s, c, rng):
    _shadow_circle(s, c, c, 44)
    s.circle(c, c, 44, fill=s.radial([(0, "#4A3A2E"), (1, "#1E1612")]))
    s.circle(c, c, 44, fill="none", stroke="#6A5442", stroke_width=3, stroke_dasharray="10 4 3 6")
    s.circle(c, c, 33, fill=s.radial([(0, "#A8C85A"), (1, "#6E9232")], fx=0.4, fy=0.4))
    for _ in range(18):
        s.circle(c + rng.range(-22, 22), c + rng.range(-22, 22), rng.range(1.5, 3), fill="#D8EAA0", opacity=0.7)
    s.path(f"M{n(c + 20)} {n(c - 40)}l24 -6", stroke="#C8A870", stroke_width=6, stroke_linecap="round")


def _salt(s, c, rng):
    s.rect(c - 40, c - 38, 80, 80, 8, fill="#4A2A26", opacity=0.45, transform="translate(0 6)")
    s.rect(c - 40, c - 40, 80, 80, 8, fill=s.linear([(0, "#F6C8C0"), (1, "#D8928A")]))
    for _ in range(9):
        y0 = rng.range(c - 34, c + 34)
        s.path(f"M{n(c - 38)} {n(y0)}Q{n(c)} {n(y0 + rng.range(-10, 10))} {n(c + 38)} {n(y0 + rng.range(-6, 6))}",
               fill="none", stroke=["#FFFFFF", "#C07870"][int(rng.next() * 2)], stroke_width=rng.range(1.5, 4), opacity=0.6)
    for _ in range(14):
        s.rect(rng.range(c - 34, c + 28), rng.range(c - 34, c + 28), 5, 5, 1, fill="#FFFFFF", opacity=0.8)


def _kintsugi(s, c, rng):
    _shadow_circle(s, c, c, 44)
    s.circle(c, c, 44, fill=s.radial([(0, "#6A6470"), (1, "#36323C")]))
    s.circle(c, c, 30, fill="#2A2630")
    s.path(f"M{n(c - 44)} {n(c - 8)}L{n(c - 20)} {n(c - 4)}L{n(c - 8)} {n(c + 14)}L{n(c + 12)} {n(c + 8)}L{n(c + 30)} {n(c + 32)}"
           f"M{n(c - 8)} {n(c + 14)}L{n(c - 14)} {n(c + 42)}M{n(c + 12)} {n(c + 8)}L{n(c + 26)} {n(c - 24)}L{n(c + 20)} {n(c - 42)}",
           fill="none", stroke="#F2C14A", stroke_width=4, stroke_linecap="round", stroke_linejoin="round")


def _lava(s, c, rng):
    d = f"M{n(c - 42)} {n(c - 20)}L{n(c - 16)} {n(c - 42)}L{n(c + 30)} {n(c - 36)}L{n(c + 44)} {n(c + 10)}L{n(c + 20)} {n(c + 42)}L{n(c - 30)} {n(c + 36)}Z"
    s.path(d, fill="#000000", opacity=0.5, transform="translate(0 6)")
    s.path(d, fill=s.linear([(0, "#4A4240"), (1, "#201A18")]))
    for _ in range(22):
        s.circle(rng.range(c - 34, c + 34), rng.range(c - 32, c + 32), rng.range(2, 4), fill="#141010")
    s.path(f"M{n(c - 30)} {n(c - 10)}L{n(c - 6)} {n(c)}L{n(c + 4)} {n(c + 22)}M{n(c - 6)} {n(c)}L{n(c + 26)} {n(c - 14)}",
           fill="none", stroke="#E8501A", stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
    s.path(f"M{n(c - 30)} {n(c - 10)}L{n(c - 6)} {n(c)}L{n(c + 4)} {n(c + 22)}M{n(c - 6)} {n(c)}L{n(c + 26)} {n(c - 14)}",
           fill="none", stroke="#FFC04A", stroke_width=2, stroke_linecap="round", stroke_linejoin="round")


_FIXED_DRAW = [_soy, _chopsticks, _ginger, _stones, _ice, _bamboo, _lacquer, _jade, _teapot, _sake, _masu, _moss,
               _copper, _porcelain, _matcha, _salt, _kintsugi, _lava]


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
    for k, (about, _) in enumerate(FIXED):
        cat.put(f"obstacle_fixed_{k}", f"blocks/fixed_{k}.svg", fixed(k), "fixed",
                f"fixed single-cell obstacle of kind {k} (hard pack {k + 1}): {about}", obstacleFixed=k)
    return {"packs": packs, "fixedKinds": len(FIXED)}
