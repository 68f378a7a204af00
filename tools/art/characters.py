"""The sushi characters: bodies with cheeks and mouths, fourteen eye sets open and closed, and both composed."""

import math

from svg import Svg, CELL, INSET, RADIUS, NORI, RICE, RICE_SHADE, n, light, dark, rrect_d, Rng, star_d
import pieces

W, H = 2 * CELL, CELL
EYE_L, EYE_R, EYE_Y = 122, 178, 68      # where every eye set sits on every body
CHEEK_Y, MOUTH_Y = 90, 93
X0, Y0, BW, BH = INSET, INSET, W - 2 * INSET, H - 2 * INSET

# number, name, body, eye set, mouth; the table's conditions and prices are the game's content.
CHARACTERS = [
    (1, "Salmon", "salmon", 0, "smile"),
    (2, "Tuna", "tuna", 1, "open"),
    (3, "Tamago", "tamago", 2, "grin"),
    (4, "Ebi", "ebi", 3, "smile"),
    (5, "Kappa", "kappa", 4, "tiny"),
    (6, "Ikura", "ikura", 5, "open"),
    (7, "Uni", "uni", 6, "smirk"),
    (8, "Inari", "inari", 7, "o"),
    (9, "Tako", "tako", 8, "tongue"),
    (10, "Unagi", "unagi", 9, "smirk"),
    (11, "Musubi", "musubi", 10, "cat"),
    (12, "California", "california", 11, "smile"),
    (13, "Hotate", "hotate", 12, "tiny"),
    (14, "Temaki", "temaki", 13, "cat"),
    (15, "Tempura", "tempura", 1, "grin"),
    (16, "Dragon", "dragon", 6, "open"),
    (17, "Saba", "saba", 0, "smirk"),
    (18, "Hamachi", "hamachi", 3, "smile"),
    (19, "Ika", "ika", 4, "o"),
    (20, "Tekka", "tekka", 7, "grin"),
    (21, "Negitoro", "negitoro", 2, "cat"),
    (22, "Tobiko", "tobiko", 5, "open"),
    (23, "Onigiri", "onigiri", 10, "smile"),
    (24, "Futomaki", "futomaki", 8, "tongue"),
    (25, "Anago", "anago", 9, "smirk"),
    (26, "Kani", "kani", 12, "tiny"),
    (27, "Avocado", "avocado", 11, "smile"),
    (28, "Aburi", "aburi", 13, "grin"),
    (29, "Katsuo", "katsuo", 6, "o"),
    (30, "Chutoro", "chutoro", 1, "cat"),
    (31, "Ume", "ume", 8, "tiny"),
    (32, "Natto", "natto", 0, "tongue"),
    (33, "Kohada", "kohada", 3, "smirk"),
    (34, "SpicyTuna", "spicy", 7, "open"),
    (35, "Rainbow", "rainbow", 5, "grin"),
    (36, "Corn", "corn", 2, "smile"),
    (37, "SakeOnigiri", "sake_onigiri", 10, "o"),
    (38, "Oshizushi", "oshizushi", 4, "cat"),
    (39, "Kinmedai", "kinmedai", 12, "smile"),
    (40, "Otoro", "otoro", 9, "grin"),
]

# Bodies made only of a nigiri topping, a roll's filling or a gunkan's heap, by kind. Their
# colours keep clear of the salmon and tuna obstacles so the player reads at a glance.
NIGIRI = {
    "saba": ({"color": "#8FA8C8", "pattern": "stripes", "mark": "#E3ECF7", "step": 26}, None, None),
    "hamachi": ({"color": "#FBE3A8", "pattern": "stripes", "mark": "#F3B58E", "step": 40}, None, None),
    "ika": ({"color": "#F6F2EA", "pattern": "grill", "mark": "#C9BFAE"}, None, None),
    "anago": ({"color": "#C98A5A", "pattern": "grill", "mark": "#7A4A28"}, {"colors": [NORI]}, 0.5),
    "kani": ({"color": "#FFF4EE", "pattern": "stripes", "mark": "#F04A3A", "step": 40}, None, None),
    "aburi": ({"color": "#F7B48A", "pattern": "grill", "mark": "#5A2A14"}, None, None),
    "katsuo": ({"color": "#8E2A3C", "pattern": "stripes", "mark": "#C9D2DA", "step": 50}, None, None),
    "chutoro": ({"color": "#FF7A8A", "pattern": "marble", "mark": "#FFE0E6"}, None, None),
    "kohada": ({"color": "#C8D4DC", "pattern": "dots", "mark": "#5A6A7A"}, None, None),
    "rainbow": ({"color": "#FFFFFF", "pattern": "bands",
                 "colors": ["#FF9466", "#F03A52", "#9CCB4A", "#FFDA4D", "#FF7A4A"]}, None, None),
    "oshizushi": ({"color": "#9BC4E2", "pattern": "layers", "mark": "#5A86AA"}, {"colors": ["#7BD15C"]}, 0.86),
    "kinmedai": ({"color": "#FF5A3A", "pattern": "marble", "mark": "#FFD23F"},
                 {"style": "gold", "colors": ["#E0A82E", "#FFF1B0"]}, 0.88),
    "otoro": ({"color": "#FFB3BE", "pattern": "marble", "mark": "#FFFFFF"}, None, None),
}
ROLLS = {
    "tekka": {"fill": [["#E8324A"]]},
    "futomaki": {"fill": [["#FFDA4D", "#7BD15C", "#FF8AA8", "#B4643A"]]},
    "avocado": {"wrap": "#FBF7EC", "sesame": "#6B5A3A", "fill": [["#9CCB4A"]]},
}
GUNKAN = {
    "negitoro": {"heap": "mince", "color": "#E86A86"},
    "tobiko": {"heap": "roe", "color": "#FF4A2A", "size": 7},
    "natto": {"heap": "mince", "color": "#B88A3A"},
    "spicy": {"heap": "mince", "color": "#E8502A", "garnish": [("dot", 0.86, 0.3, 0.9, "#FF2A1A")]},
    "corn": {"heap": "kernels", "color": "#FFD23F"},
}
ONIGIRI = {
    "onigiri": {"count": 2, "dots": []},
    "ume": {"count": 2, "dots": ["#D9263C"]},
    "sake_onigiri": {"count": 2, "dots": ["#FF9466"], "leaf": "#8CC152"},
}
EYE_SETS = 14


def sprite(num):
    return f"Sushi_{num:02d}"


def eye_prefix(k):
    return f"Sushi_Face_Eye_{k:02d}"


# ---- bodies -----------------------------------------------------------------------------------

def _nigiri(s, rng, top, band=None, band_at=None, rice=RICE):
    pieces.rice_bed(s, X0, Y0, BW, BH, RADIUS, rng, rice)
    pieces.topping(s, X0 + 9, Y0 + 11, BW - 18, BH - 24, top, rng)
    if band:
        pieces.band(s, X0 + BW * band_at, Y0 + 4, BH - 8, band, width=30)


def body(s, kind, rng):
    if kind in NIGIRI:
        top, band, at = NIGIRI[kind]
        _nigiri(s, rng, top, band, at)
        if kind == "otoro":
            for x, y, r in ((X0 + 40, Y0 + 22, 9), (X0 + BW - 44, Y0 + 30, 7), (X0 + BW - 70, Y0 + BH - 26, 6)):
                s.path(star_d(x, y, r, r * 0.4), fill="#FFD23F")
        elif kind == "hamachi":
            for k in range(5):
                s.circle(X0 + 40 + k * 11, Y0 + 24 + (k % 2) * 7, 4, fill="#6BBF59")
        elif kind == "ika":
            pieces.garnish(s, "dot", X0 + BW - 40, Y0 + 28, 0.8, "#D9263C")
    elif kind in ROLLS:
        pieces.roll(s, X0, Y0, BW, BH, ROLLS[kind], rng)
    elif kind in GUNKAN:
        pieces.gunkan(s, X0, Y0, BW, BH, GUNKAN[kind], rng)
    elif kind in ONIGIRI:
        pieces.onigiri_row(s, X0, Y0, BW, BH, ONIGIRI[kind], rng)
    elif kind == "salmon":
        _nigiri(s, rng, {"color": "#FF9466", "pattern": "stripes", "mark": "#FFE0CF", "step": 34})
    elif kind == "tuna":
        _nigiri(s, rng, {"color": "#F03A52", "pattern": "marble", "mark": "#FF8595"})
        pieces.garnish(s, "leaf", X0 + 30, Y0 + 26, 0.8, "#7BD15C")
    elif kind == "tamago":
        _nigiri(s, rng, {"color": "#FFDA4D", "pattern": "layers", "mark": "#F2B52A"}, {"colors": [NORI]}, 0.86)
    elif kind == "ebi":
        # the tail fan sticks out past the right end: a shape no skin has
        for a, col in ((-28, "#FF5A36"), (28, "#FF5A36"), (0, "#FF7A4A")):
            s.path("M0 0C10 -18 30 -26 40 -22C40 -8 30 6 0 0Z", fill=col,
                   transform=f"translate({W - INSET - 40} {H / 2}) rotate({a})")
        pieces.rice_bed(s, X0, Y0, BW - 30, BH, RADIUS, rng)
        pieces.topping(s, X0 + 8, Y0 + 11, BW - 38, BH - 24,
                       {"color": "#FF8A5C", "pattern": "stripes", "mark": "#FFFFFF", "step": 44}, rng)
    elif kind == "kappa":
        pieces.roll(s, X0, Y0, BW, BH, {"wrap": "#FBF7EC", "sesame": "#B89A6A", "fill": [["#7BD15C", "#4FA34A"]]}, rng)
    elif kind == "ikura":
        pieces.gunkan(s, X0, Y0, BW, BH, {"heap": "roe", "color": "#FF6A1A", "size": 13}, rng)
        orb = s.radial([(0, "#FFB27A"), (0.7, "#FF6A1A"), (1, "#D94A0A")], fx=0.35, fy=0.35)
        for k in range(7):
            cx = X0 + 28 + k * 38
            s.circle(cx, Y0 + 4, 13, fill=orb)
            s.circle(cx - 4, Y0, 4, fill="#FFFFFF", opacity=0.85)
    elif kind == "uni":
        pieces.gunkan(s, X0, Y0, BW, BH, {"heap": "lobes", "color": "#FFB43A"}, rng)
        pieces.garnish(s, "shiso", X0 + BW - 34, Y0 + 30, 0.9, "#7BD15C")
    elif kind == "inari":
        d = (f"M{X0 + 20} {Y0 + 14}Q{W / 2} {Y0 - 6} {X0 + BW - 20} {Y0 + 14}Q{X0 + BW + 6} {H / 2} {X0 + BW - 20} "
             f"{Y0 + BH - 10}Q{W / 2} {Y0 + BH + 6} {X0 + 20} {Y0 + BH - 10}Q{X0 - 6} {H / 2} {X0 + 20} {Y0 + 14}Z")
        s.path(d, fill=s.linear([(0, "#F7C36A"), (1, "#D98E2E")]))
        c = s.clip(f'<path d="{d}"/>')
        s.open(clip_path=c)
        for _ in range(60):
            s.circle(rng.range(X0, X0 + BW), rng.range(Y0, Y0 + BH), rng.range(2.5, 5), fill="#E8A447", opacity=0.8)
        s.close()
        s.path(f"M{X0 + BW - 40} {Y0 + 20}Q{X0 + BW - 22} {H / 2} {X0 + BW - 40} {Y0 + BH - 18}", fill="none",
               stroke="#B87324", stroke_width=5, stroke_linecap="round")
        for k in range(4):
            s.circle(X0 + BW - 22 + (k % 2) * 6, Y0 + 36 + k * 18, 4, fill="#FFFDF7")
    elif kind == "tako":
        _nigiri(s, rng, {"color": "#E5738F", "pattern": "plain"})
        s.path(f"M{X0 + 12} {Y0 + BH - 30}Q{W / 2} {Y0 + BH - 10} {X0 + BW - 12} {Y0 + BH - 30}V{Y0 + BH - 13}"
               f"H{X0 + 12}Z", fill="#FFF1F4")
        for k in range(8):
            s.circle(X0 + 34 + k * 32, Y0 + BH - 22 + (3 if k % 2 else 0), 7, fill="#F7B3C3", stroke="#C9506E", stroke_width=2.5)
        s.path(f"M{X0 + BW - 8} {H / 2}q22 -10 18 -32q-4 -14 -16 -8", fill="none", stroke="#E5738F",
               stroke_width=12, stroke_linecap="round")
    elif kind == "unagi":
        _nigiri(s, rng, {"color": "#B4643A", "pattern": "grill", "mark": "#6B3118"}, {"colors": [NORI]}, 0.12)
        for k in range(6):
            s.circle(X0 + 60 + k * 34, Y0 + 26 + (k % 2) * 6, 3, fill="#FFF1D0")
    elif kind == "musubi":
        pieces.rice_bed(s, X0, Y0, BW, BH, RADIUS, rng)
        for bx in (0.1, 0.9):
            pieces.band(s, X0 + BW * bx, Y0 + 4, BH - 8, {"colors": [NORI]}, width=38)
        pieces.garnish(s, "dot", X0 + BW * 0.5, Y0 + 16, 0.8, "#E0405A")
    elif kind == "california":
        pieces.roll(s, X0, Y0, BW, BH, {"wrap": "#FFFBF2", "sesame": "#FF7A2A",
                                         "fill": [["#FFE2D6", "#8CC152", "#FF8A5C", "#8CC152"]]}, rng)
    elif kind == "hotate":
        _nigiri(s, rng, {"color": "#FCE9D2", "pattern": "marble", "mark": "#F2CFA6"})
        for k in range(5):
            s.circle(X0 + 200 + k * 12, Y0 + 26 + (k % 2) * 8, 4.5, fill="#6BBF59")
    elif kind == "temaki":
        # a cone: narrow at the left, open at the right with its filling
        d = (f"M{X0 + 8} {H / 2}L{X0 + BW - 70} {Y0 + 2}Q{X0 + BW - 46} {Y0} {X0 + BW - 40} {Y0 + 14}"
             f"V{Y0 + BH - 14}Q{X0 + BW - 46} {Y0 + BH} {X0 + BW - 70} {Y0 + BH - 2}Z")
        # wrapped in pink soy paper, so the face reads on it
        paper = "#F9C2D0"
        s.path(d, fill=s.linear([(0, light(paper, 0.35)), (0.5, paper), (1, dark(paper, 0.12))]))
        for k in range(5):
            s.path(f"M{X0 + 30 + k * 44} {Y0 + 24 + k * 2}l-8 {BH - 48 - 4 * k}", stroke=light(paper, 0.45),
                   stroke_width=3)
        s.ellipse(X0 + BW - 36, H / 2, 24, BH / 2 - 4, fill=RICE)
        for (dx, dy, col) in ((-6, -30, "#FF8A5C"), (6, -8, "#7BD15C"), (-4, 14, "#FF8A5C"), (8, 34, "#FFD23F")):
            s.ellipse(X0 + BW - 30 + dx, H / 2 + dy, 20, 14, fill=col)
    elif kind == "tempura":
        pieces.roll(s, X0, Y0, BW, BH, {"wrap": "#F2B84B", "sesame": "#FFE7A6", "fill": [["#FF8A5C", "#7BD15C"]]}, rng)
        for a, col in ((-24, "#FF5A36"), (10, "#FF7A4A")):
            s.path("M0 0C10 -18 30 -28 42 -22C42 -8 30 6 0 0Z", fill=col, stroke="#D9401F", stroke_width=2.5,
                   transform=f"translate({W - INSET - 48} {Y0 + 22}) rotate({a - 70})")
    elif kind == "dragon":
        _nigiri(s, rng, {"color": "#7CC45A", "pattern": "scales", "mark": "#C5EFA6"})
        for k in range(4):
            s.path(star_d(X0 + 60 + k * 56, Y0 - 2, 12, 5, 3), fill="#4E9A34")
        s.path(f"M{X0 + BW - 6} {H / 2 + 10}q26 4 24 -24", fill="none", stroke="#7CC45A", stroke_width=12,
               stroke_linecap="round")
    elif kind == "random":
        _nigiri(s, rng, {"color": "#FFFFFF", "pattern": "bands",
                         "colors": ["#FF9466", "#FFDA4D", "#7BD15C", "#5AB8F0", "#B48CF0"]})
        for x, y, r in ((X0 + 34, Y0 + 34, 20), (X0 + BW - 34, Y0 + BH - 34, 20)):
            s.circle(x, y, r, fill="#FFFFFF")
            s.path(f"M{x - 6} {y - 6}q0 -8 7 -8q8 0 7 8q0 5 -7 7v4", fill="none", stroke="#3B2A1A",
                   stroke_width=4.5, stroke_linecap="round")
            s.circle(x + 1, y + 11, 2.8, fill="#3B2A1A")


def cheeks_and_mouth(s, mouth):
    for x in (EYE_L - 30, EYE_R + 30):
        s.ellipse(x, CHEEK_Y, 15, 9, fill="#FF6F8E", opacity=0.55)
    ink = "#3B2A1A"
    m, y = W / 2, MOUTH_Y
    kw = {"fill": "none", "stroke": ink, "stroke_width": 4.5, "stroke_linecap": "round", "stroke_linejoin": "round"}
    halo = {**kw, "stroke": "#FFFFFF", "stroke_width": 9, "opacity": 0.55}
    if mouth == "smile":
        d = f"M{m - 9} {y - 2}Q{m} {y + 8} {m + 9} {y - 2}"
    elif mouth == "cat":
        d = f"M{m - 14} {y - 3}Q{m - 7} {y + 6} {m} {y - 1}Q{m + 7} {y + 6} {m + 14} {y - 3}"
    elif mouth == "smirk":
        d = f"M{m - 8} {y + 1}Q{m + 2} {y + 5} {m + 11} {y - 4}"
    elif mouth == "tiny":
        d = f"M{m - 5} {y - 1}Q{m} {y + 4} {m + 5} {y - 1}"
    else:
        d = None
    if d:
        s.path(d, **halo)
        s.path(d, **kw)
        return
    if mouth in ("open", "grin", "tongue"):
        dd = f"M{m - 12} {y - 4}Q{m} {y - 1} {m + 12} {y - 4}Q{m + 10} {y + 14} {m} {y + 14}Q{m - 10} {y + 14} {m - 12} {y - 4}Z"
        if mouth == "grin":
            dd = f"M{m - 16} {y - 4}H{m + 16}Q{m + 14} {y + 12} {m} {y + 12}Q{m - 14} {y + 12} {m - 16} {y - 4}Z"
        s.path(dd, fill="#FFFFFF", opacity=0.55, stroke="#FFFFFF", stroke_width=6)
        s.path(dd, fill="#7A2330")
        s.ellipse(m, y + 9, 7, 4, fill="#FF7F8E")
        if mouth == "tongue":
            s.path(f"M{m - 2} {y + 8}q4 12 10 10q5 -2 2 -12Z", fill="#FF7F8E", stroke="#C9506E", stroke_width=2.5)
    elif mouth == "o":
        s.ellipse(m, y + 3, 8, 9, fill="#FFFFFF", opacity=0.55, stroke="#FFFFFF", stroke_width=5)
        s.ellipse(m, y + 3, 6, 7.5, fill="#7A2330")


def halo(s, kind):
    """The hero outline: a white rim and a warm glow no obstacle has."""
    d = rrect_d(INSET - 2, INSET - 2, W - 2 * INSET + 4, H - 2 * INSET + 4, RADIUS + 2)
    s.path(d, fill="none", stroke="#FFD23F", stroke_width=12, opacity=0.85, filter=s.blur(3))
    s.path(d, fill="#FFFFFF")


def character_svg(kind, mouth, eyes=None, closed=False, rng_seed=1):
    s = Svg(W, H)
    s.path(rrect_d(INSET, INSET + 6, W - 2 * INSET, H - 2 * INSET - 3, RADIUS), fill="#3B2A1A", opacity=0.22,
           filter=s.blur(3))
    halo(s, kind)
    body(s, kind, Rng(rng_seed))
    d = rrect_d(INSET, INSET, W - 2 * INSET, H - 2 * INSET, RADIUS)
    c = s.clip(f'<path d="{d}"/>')
    s.open(clip_path=c)
    s.rect(INSET, INSET, W - 2 * INSET, H - 2 * INSET,
           fill=s.linear([(0, ("#FFFFFF", 0.38)), (0.3, ("#FFFFFF", 0)), (1, ("#000000", 0.06))]))
    s.close()
    s.path(f"M{INSET + 24} {INSET + 12}H{INSET + 110}", stroke="#FFFFFF", stroke_width=7, stroke_linecap="round",
           opacity=0.6)
    s.path(rrect_d(INSET + 1, INSET + 1, W - 2 * INSET - 2, H - 2 * INSET - 2, RADIUS - 1), fill="none",
           stroke="#FFFFFF", stroke_width=5)
    cheeks_and_mouth(s, mouth)
    if eyes is not None:
        draw_eyes(s, eyes, closed)
    return s


# ---- eyes -------------------------------------------------------------------------------------

INK = "#2A1C12"


def _ink(s, d, w=5.5, **kw):
    s.path(d, fill="none", stroke="#FFFFFF", stroke_width=w + 5, stroke_linecap="round", stroke_linejoin="round",
           opacity=0.6)
    s.path(d, fill="none", stroke=INK, stroke_width=w, stroke_linecap="round", stroke_linejoin="round", **kw)


def _closed_arc(s, x, y, wdt=11, up=False):
    k = -7 if up else 7
    _ink(s, f"M{x - wdt} {y}Q{x} {y + k} {x + wdt} {y}")


def _dot(s, x, y, rx, ry, shines=((0.35, 0.35, 0.32),)):
    s.ellipse(x, y, rx + 3, ry + 3, fill="#FFFFFF", opacity=0.6)
    s.ellipse(x, y, rx, ry, fill=INK)
    for fx, fy, fr in shines:
        s.circle(x - rx * fx, y - ry * fy, max(rx, ry) * fr, fill="#FFFFFF")


def draw_eyes(s, k, closed):
    s.open(transform=f"translate({W / 2} {EYE_Y}) scale(1.15) translate({-W / 2} {-EYE_Y})")
    _eyes(s, k, closed)
    s.close()


def _eyes(s, k, closed):
    for side, x in ((0, EYE_L), (1, EYE_R)):
        y = EYE_Y
        if k == 0:
            _closed_arc(s, x, y) if closed else _dot(s, x, y, 9, 10)
        elif k == 1:
            _closed_arc(s, x, y, 13) if closed else _dot(s, x, y, 12, 15, ((0.35, 0.4, 0.33), (-0.35, -0.45, 0.16)))
        elif k == 2:
            _ink(s, f"M{x - 11} {y + 2}H{x + 11}") if closed else _ink(s, f"M{x - 11} {y + 4}Q{x} {y - 12} {x + 11} {y + 4}")
        elif k == 3:
            if closed:
                _closed_arc(s, x, y, 11)
            else:
                _dot(s, x, y, 10, 11)
            lx = -1 if side == 0 else 1
            _ink(s, f"M{x + lx * 9} {y - 8 + (6 if closed else 0)}l{lx * 7} -6", w=4)
        elif k == 4:
            if closed:
                _ink(s, f"M{x - 11} {y + 3}H{x + 11}")
            else:
                s.path(f"M{x - 11} {y}A11 11 0 0 0 {x + 11} {y}Z", fill=INK, stroke="#FFFFFF", stroke_width=3,
                       stroke_opacity=0.6)
                _ink(s, f"M{x - 13} {y}H{x + 13}", w=5)
                s.circle(x - 4, y + 4, 2.5, fill="#FFFFFF")
        elif k == 5:
            if closed:
                _closed_arc(s, x, y, 12)
            else:
                _dot(s, x, y, 12, 13, ())
                s.path(star_d(x - 1, y - 1, 8.5, 3.8), fill="#FFD23F")
                s.circle(x + 6, y + 7, 2.2, fill="#FFFFFF")
        elif k == 6:
            brow = f"M{x - 12} {y - 18 + (0 if side == 0 else 6)}L{x + 12} {y - 18 + (6 if side == 0 else 0)}"
            _ink(s, brow, w=5)
            _closed_arc(s, x, y + 2, 9) if closed else _dot(s, x, y + 2, 8, 9)
        elif k == 7:
            if closed:
                _closed_arc(s, x, y, 13)
            else:
                s.ellipse(x, y, 13, 16, fill="#FFFFFF", stroke=INK, stroke_width=4)
                s.circle(x + (2 if side == 0 else -2), y + 3, 7, fill=INK)
                s.circle(x - 1, y, 2.5, fill="#FFFFFF")
        elif k == 8:
            if side == 0:
                _closed_arc(s, x, y) if closed else _dot(s, x, y, 9, 11)
            else:
                _ink(s, f"M{x + 9} {y - 9}L{x - 6} {y}L{x + 9} {y + 8}") if not closed else _closed_arc(s, x, y)
        elif k == 9:
            continue
        elif k == 10:
            if closed:
                _closed_arc(s, x, y, 12)
            else:
                d = (f"M{x} {y + 12}C{x - 20} {y} {x - 14} {y - 14} {x - 6} {y - 12}C{x - 2} {y - 11} {x} {y - 8} {x} {y - 6}"
                     f"C{x} {y - 8} {x + 2} {y - 11} {x + 6} {y - 12}C{x + 14} {y - 14} {x + 20} {y} {x} {y + 12}Z")
                s.path(d, fill="#FFFFFF", stroke="#FFFFFF", stroke_width=6, opacity=0.6)
                s.path(d, fill="#FF3D6E", stroke="#C21F4B", stroke_width=2.5)
                s.ellipse(x - 7, y - 5, 3.5, 2.5, fill="#FFFFFF")
        elif k == 11:
            s.circle(x, y, 17, fill="#FFFFFF", opacity=0.35)
            s.circle(x, y, 17, fill="none", stroke="#FFFFFF", stroke_width=9, opacity=0.5)
            s.circle(x, y, 17, fill="none", stroke="#5A3A22", stroke_width=4.5)
            _closed_arc(s, x, y, 8) if closed else _dot(s, x, y, 6, 7)
        elif k == 12:
            _closed_arc(s, x, y + 2, 6) if closed else _dot(s, x, y + 2, 5.5, 6, ((0.4, 0.5, 0.4),))
            s.path(f"M{x - 7} {y + 14}l-4 4M{x + 1} {y + 14}l-4 4",
                   stroke="#E0506E", stroke_width=3, stroke_linecap="round", opacity=0.8)
        elif k == 13:
            if closed:
                _ink(s, f"M{x - 11} {y + 2}Q{x} {y + 6} {x + 11} {y + 2}")
            else:
                s.path(f"M{x - 12} {y - 2}H{x + 12}A12 10 0 0 1 {x - 12} {y - 2}Z", fill=INK, stroke="#FFFFFF",
                       stroke_width=3, stroke_opacity=0.6)
                s.circle(x + 4, y + 2, 2.5, fill="#FFFFFF")
    if k == 9:
        # round shades; a blink only moves the glint
        for x in (EYE_L, EYE_R):
            s.rect(x - 22, EYE_Y - 14, 44, 28, 12, fill="#FFFFFF", opacity=0.5, stroke="#FFFFFF", stroke_width=6)
            s.rect(x - 22, EYE_Y - 14, 44, 28, 12, fill=s.linear([(0, "#3A3F52"), (1, "#151823")]))
            if not closed:
                s.path(f"M{x - 12} {EYE_Y - 4}l10 -6", stroke="#FFFFFF", stroke_width=4.5, stroke_linecap="round",
                       opacity=0.8)
            else:
                _ink(s, f"M{x - 10} {EYE_Y + 2}Q{x} {EYE_Y + 7} {x + 10} {EYE_Y + 2}", w=3.5)
        s.path(f"M{EYE_L + 22} {EYE_Y - 6}Q{W / 2} {EYE_Y - 12} {EYE_R - 22} {EYE_Y - 6}", fill="none",
               stroke="#151823", stroke_width=5)


def eyes_svg(k, closed):
    s = Svg(W, H)
    draw_eyes(s, k, closed)
    return s


def build(cat):
    table = []
    for num, title, kind, eye, mouth in CHARACTERS:
        name = sprite(num)
        seed = num * 31
        cat.put(name, f"characters/{name}.svg", character_svg(kind, mouth, rng_seed=seed), "player",
                f"player character {num} ({title}): body, cheeks and mouth; draw {eye_prefix(eye)}_Open or _Closed over it",
                number=num, eyeType=f"eye_{eye}")
        for closed in (False, True):
            suffix = "Closed" if closed else "Open"
            cat.put(f"{name}_{suffix}", f"characters/{name}_{suffix}.svg",
                    character_svg(kind, mouth, eye, closed, seed), "player",
                    f"player character {num} ({title}) with its eyes {suffix.lower()}, ready to draw", number=num,
                    eyeType=f"eye_{eye}")
        table.append({"number": num, "sprite": name, "title": title, "eyeType": f"eye_{eye}",
                      "prefab": f"Sushi/{name}"})
    cat.put("Sushi_Random", "characters/Sushi_Random.svg", character_svg("random", "smile", rng_seed=5), "player",
            "the random-character choice; its eyes are eye_0", eyeType="eye_0")
    for k in range(EYE_SETS):
        for closed in (False, True):
            name = f"{eye_prefix(k)}_{'Closed' if closed else 'Open'}"
            cat.put(name, f"characters/eyes/{name}.svg", eyes_svg(k, closed), "eyes",
                    f"eye set eye_{k}, {'closed (blink)' if closed else 'open'}; overlays a character body at its origin")
    return {"characters": table, "eyeSets": EYE_SETS,
            "face": {"leftEye": [EYE_L, EYE_Y], "rightEye": [EYE_R, EYE_Y], "mouth": [W / 2, MOUTH_Y]}}
