"""One small emblem per themed pack, in colour for plates or in one ink for background patterns."""

from svg import n, dark, light, star_d

# Accent colour of each pack: its plate, its background tint, its pattern ink.
ACCENT = {
    "paris": "#E98AB0", "seoul": "#3C7DD9", "newYork": "#F2A900", "beijing": "#D0302A", "munich": "#2F80C8",
    "halloween": "#7A3FB0", "bangkok": "#E0A100", "christmas": "#C8283A", "mexico": "#2E9E5A",
    "moscow": "#B8282E", "rio": "#1FA05A", "delhi": "#F08A1C", "rome": "#B5562E", "cairo": "#D49B2E",
    "sydney": "#1B8FD0", "london": "#C8102E", "singapore": "#D6336C",
}


def emblem(s, pack, cx, cy, size, ink=None):
    """Draw the emblem in a box of `size` centred on (cx, cy); `ink` paints it in one colour."""
    k = size / 100
    s.open(transform=f"translate({n(cx)} {n(cy)}) scale({n(k)})")
    _DRAW[pack](s, (lambda c: ink) if ink else (lambda c: c))
    s.close()


def _paris(s, c):
    s.path("M0 -46L6 -20H-6Z M-8 -20H8L14 6H-14Z M-16 6H16L30 44H14Q0 18 -14 44H-30Z", fill=c("#5A4A6A"))
    s.path("M-10 -4H10M-20 18H20", stroke=c("#F7A8C4"), stroke_width=5)


def _seoul(s, c):
    for a in range(5):
        s.ellipse(0, -22, 17, 25, fill=c("#F28DB2"), transform=f"rotate({a * 72})")
    s.circle(0, 0, 14, fill=c("#C2185B"))
    s.circle(0, 0, 6, fill=c("#FFD23F"))


def _new_york(s, c):
    s.path("M0 -24C-30 -40 -48 -10 -38 16C-30 38 -12 46 0 38C12 46 30 38 38 16C48 -10 30 -40 0 -24Z",
           fill=c("#E0303A"))
    s.path("M0 -24Q2 -38 10 -46", fill="none", stroke=c("#6B3A1E"), stroke_width=6, stroke_linecap="round")
    s.path("M6 -34C14 -48 30 -46 34 -38C24 -30 12 -30 6 -34Z", fill=c("#4CAF50"))
    s.ellipse(-18, -8, 8, 12, fill=c("#FFFFFF"), opacity=0.5 if c("#FFFFFF") == "#FFFFFF" else 0)


def _beijing(s, c):
    s.rect(-6, -46, 12, 10, 2, fill=c("#F2B705"))
    s.ellipse(0, -2, 38, 34, fill=c("#D0302A"))
    for x in (-18, 0, 18):
        s.path(f"M{x} -34Q{x * 1.6} -2 {x} 30", fill="none", stroke=c("#A61E1E"), stroke_width=4)
    s.rect(-22, -40, 44, 8, 3, fill=c("#F2B705"))
    s.rect(-22, 28, 44, 8, 3, fill=c("#F2B705"))
    s.path("M0 36V48M-6 48H6", stroke=c("#F2B705"), stroke_width=5, stroke_linecap="round")


def _munich(s, c):
    d = "M0 -8C-14 -36 -46 -28 -42 0C-38 26 -8 26 0 8C8 26 38 26 42 0C46 -28 14 -36 0 -8Z"
    s.path(d, fill="none", stroke=c("#A8643A"), stroke_width=14, stroke_linejoin="round")
    s.path("M-22 30L22 -10M22 30L-22 -10", stroke=c("#A8643A"), stroke_width=12, stroke_linecap="round")
    for x, y in ((-30, -14), (28, -18), (-6, 18), (34, 8), (-36, 10)):
        s.circle(x, y, 3, fill=c("#FFFFFF"))


def _halloween(s, c):
    for x, w in ((-20, 22), (20, 22), (0, 24)):
        s.ellipse(x, 6, w, 36, fill=c("#FF8C1A"))
    s.path("M-2 -28Q0 -44 10 -46", fill="none", stroke=c("#3F7A2E"), stroke_width=8, stroke_linecap="round")
    s.path("M-22 -4L-10 -4L-16 -16Z M22 -4L10 -4L16 -16Z M-24 14Q0 34 24 14Q12 20 6 16L0 22L-6 16Q-12 20 -24 14Z",
           fill=c("#3A2350"))


def _bangkok(s, c):
    for a, col in ((-50, "#F7B7C9"), (50, "#F7B7C9"), (-25, "#F28DB2"), (25, "#F28DB2"), (0, "#E0609A")):
        s.path("M0 34C-18 10 -14 -22 0 -42C14 -22 18 10 0 34Z", fill=c(col), transform=f"rotate({a} 0 34)")
    s.path("M-36 38H36", stroke=c("#3FAE5A"), stroke_width=8, stroke_linecap="round")


def _christmas(s, c):
    s.path("M0 -44L22 -10H12L30 16H16L36 40H-36L-16 16H-30L-12 -10H-22Z", fill=c("#2E8B3E"))
    s.rect(-7, 40, 14, 9, fill=c("#8B5A2B"))
    s.path(star_d(0, -44, 11, 5), fill=c("#FFD23F"))
    for x, y, col in ((-8, -2, "#D7263D"), (10, 12, "#FFD23F"), (-14, 28, "#4FC3F7"), (16, 32, "#D7263D")):
        s.circle(x, y, 5, fill=c(col))


def _mexico(s, c):
    g = c("#3FA34D")
    s.rect(-11, -42, 22, 90, 11, fill=g)
    s.path("M-11 12H-26Q-34 12 -34 4V-18", fill="none", stroke=g, stroke_width=16, stroke_linecap="round")
    s.path("M11 0H26Q34 0 34 -8V-26", fill="none", stroke=g, stroke_width=16, stroke_linecap="round")
    s.path("M-3 -34V40", stroke=c(dark("#3FA34D", 0.25)), stroke_width=3)
    s.circle(0, -44, 8, fill=c("#FF5C8A"))


def _moscow(s, c):
    s.path("M0 -48C4 -36 30 -20 28 0C26 14 14 18 0 18C-14 18 -26 14 -28 0C-30 -20 -4 -36 0 -48Z",
           fill=c("#D0302A"))
    s.path("M-12 -30Q0 -6 -6 16M12 -30Q0 -6 6 16", fill="none", stroke=c("#F2B705"), stroke_width=4)
    s.rect(-22, 18, 44, 30, 3, fill=c("#F3E3C3"))
    s.path("M-8 48V32Q0 24 8 32V48Z", fill=c("#1D3C78"))


def _rio(s, c):
    s.path("M-4 46Q-2 10 6 -22", fill="none", stroke=c("#8B5A2B"), stroke_width=9, stroke_linecap="round")
    g = c("#2EA44F")
    for a in (-150, -110, -60, -20, 20):
        s.path("M0 0C14 -8 34 -6 44 6C30 2 14 4 0 0Z", fill=g, transform=f"translate(6 -22) rotate({a + 180}) scale(1 1.5)")
    s.circle(4, -18, 6, fill=c("#8B5A2B"))
    s.circle(12, -14, 6, fill=c("#8B5A2B"))


def _delhi(s, c):
    s.path("M-40 10Q0 52 40 10Z", fill=c("#C86A1E"))
    s.path("M-40 10H40", stroke=c("#8A4410"), stroke_width=5, stroke_linecap="round")
    s.path("M0 2C-14 -12 -6 -30 0 -46C6 -30 14 -12 0 2Z", fill=c("#FFB020"))
    s.path("M0 -2C-6 -10 -3 -20 0 -28C3 -20 6 -10 0 -2Z", fill=c("#FFF2B0"))
    for x in (-22, 0, 22):
        s.circle(x, 22, 4, fill=c("#FFD23F"))


def _rome(s, c):
    s.path("M-46 40V-14Q0 -40 46 -14V40Z", fill=c("#D9A066"))
    for row, y in enumerate((-8, 16)):
        for k in range(5):
            x = -36 + k * 18
            s.path(f"M{x - 5} {y + 16}V{y + 4}A5 5 0 0 1 {x + 5} {y + 4}V{y + 16}Z", fill=c("#8A4B24"))
    s.path("M-46 -14Q0 -40 46 -14", fill="none", stroke=c("#B5562E"), stroke_width=5)


def _cairo(s, c):
    s.circle(26, -26, 14, fill=c("#FFB020"))
    s.path("M-46 40L-6 -30L34 40Z", fill=c("#E5B45A"))
    s.path("M-6 -30L34 40H8Z", fill=c("#C48A2C"))
    s.path("M-28 10H14M-36 24H22", stroke=c("#C48A2C"), stroke_width=3)


def _sydney(s, c):
    s.path("M-46 34H46", stroke=c("#1B7FC4"), stroke_width=8, stroke_linecap="round")
    for x, h in ((-30, 40), (-6, 58), (18, 46)):
        s.path(f"M{x} 30Q{x + 4} {30 - h} {x + 28} {30 - h * 0.9}Q{x + 18} {30 - h * 0.4} {x + 26} 30Z",
               fill=c("#F4F1EA"), stroke=c("#B8C4CC"), stroke_width=3)


def _london(s, c):
    s.rect(-14, -24, 28, 72, 2, fill=c("#B98A4E"))
    s.path("M-14 -24L0 -50L14 -24Z", fill=c("#6B5A3A"))
    s.circle(0, -6, 11, fill=c("#FFF6E0"), stroke=c("#3B2A1A"), stroke_width=3)
    s.path("M0 -6V-13M0 -6H6", stroke=c("#3B2A1A"), stroke_width=3, stroke_linecap="round")
    for y in (14, 28):
        s.rect(-8, y, 16, 8, 2, fill=c("#6B5A3A"))


def _singapore(s, c):
    for a, col in ((-90, "#E7A6E8"), (-18, "#E7A6E8"), (54, "#C264C8"), (126, "#C264C8"), (198, "#E7A6E8")):
        s.ellipse(0, -24, 14, 24, fill=c(col), transform=f"rotate({a + 90})")
    s.circle(0, 0, 12, fill=c("#8E2C9A"))
    s.circle(0, 2, 5, fill=c("#FFD23F"))


_DRAW = {"paris": _paris, "seoul": _seoul, "newYork": _new_york, "beijing": _beijing, "munich": _munich,
         "halloween": _halloween, "bangkok": _bangkok, "christmas": _christmas, "mexico": _mexico,
         "moscow": _moscow, "rio": _rio, "delhi": _delhi, "rome": _rome, "cairo": _cairo, "sydney": _sydney,
         "london": _london, "singapore": _singapore}

__all__ = ["emblem", "ACCENT", "light", "dark"]
