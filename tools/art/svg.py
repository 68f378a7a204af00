"""Small SVG writer: numbers printed the same way every run, colours mixed in sRGB, ids per file."""

import math

CELL = 150            # one board cell at 1080 x 1920
INSET = 9             # 6 % of a cell
RADIUS = 27           # 18 % of a cell

RICE, RICE_SHADE = "#FFFDF7", "#EDE6D6"
SALMON, SALMON_STRIPE = "#FF8A5C", "#FFD2BC"
TUNA, EGG, NORI, CUCUMBER = "#D7263D", "#FFD23F", "#1F3B2D", "#6BBF59"
WOOD, GROOVE = "#E9C98F", "#C9A56A"
TEXT_DARK, ACCENT, ACCENT_PRESSED = "#3B2A1A", "#FF6B57", "#E0523F"
CREAM = "#FFF6E8"


def n(x):
    """A number with at most two decimals and no trailing zeros, so files stay byte-stable."""
    s = f"{x:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(ra, rb))


def light(c, t):
    return mix(c, "#FFFFFF", t)


def dark(c, t):
    return mix(c, "#000000", t)


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{n(v) if isinstance(v, (int, float)) else v}"')
    return (" " + " ".join(out)) if out else ""


class Rng:
    """A fixed linear congruential generator: the same sprinkles on every machine and Python."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def range(self, a, b):
        return a + (b - a) * self.next()


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []
        self._ids = 0

    def uid(self, p):
        self._ids += 1
        return f"{p}{self._ids}"

    def add(self, s):
        self.body.append(s)
        return self

    def el(self, tag, **kw):
        return self.add(f"<{tag}{attrs(kw)}/>")

    def rect(self, x, y, w, h, r=0, **kw):
        return self.el("rect", x=x, y=y, width=w, height=h, rx=r or None, **kw)

    def circle(self, cx, cy, r, **kw):
        return self.el("circle", cx=cx, cy=cy, r=r, **kw)

    def ellipse(self, cx, cy, rx, ry, **kw):
        return self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)

    def path(self, d, **kw):
        return self.el("path", d=d, **kw)

    def open(self, **kw):
        return self.add(f"<g{attrs(kw)}>")

    def close(self):
        return self.add("</g>")

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        i = self.uid("g")
        s = "".join(_stop(o, c) for o, c in stops)
        self.defs.append(f'<linearGradient id="{i}" x1="{n(x1)}" y1="{n(y1)}" x2="{n(x2)}" y2="{n(y2)}"'
                         + (f' gradientUnits="{units}"' if units else "") + f">{s}</linearGradient>")
        return f"url(#{i})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        i = self.uid("g")
        s = "".join(_stop(o, c) for o, c in stops)
        f = f' fx="{n(fx)}" fy="{n(fy)}"' if fx is not None else ""
        self.defs.append(f'<radialGradient id="{i}" cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}"{f}>{s}</radialGradient>')
        return f"url(#{i})"

    def clip(self, inner):
        i = self.uid("c")
        self.defs.append(f'<clipPath id="{i}">{inner}</clipPath>')
        return f"url(#{i})"

    def blur(self, sd):
        i = self.uid("f")
        self.defs.append(f'<filter id="{i}" x="-20%" y="-20%" width="140%" height="140%">'
                         f'<feGaussianBlur stdDeviation="{n(sd)}"/></filter>')
        return f"url(#{i})"

    def soft_rect(self, x, y, w, h, r, fill, opacity, sd, steps=12):
        """A rounded rectangle blurred by a Gaussian of deviation sd, laid as nested rectangles
        of falling fill-opacity from 2.5 sd inside its edge to 2.5 sd outside. It looks like
        blur(sd) on the shape, and librsvg draws it without the scratch pictures of the size of
        the whole picture that a filter costs."""
        def covered(d):  # the blurred edge's opacity at distance d outside the edge
            return opacity * 0.5 * math.erfc(d / (sd * math.sqrt(2)))
        reach = 2.5 * sd
        step = 2 * reach / steps
        before = 0.0
        for k in range(steps):
            grow = reach - k * step  # outermost first
            target = covered(grow - step / 2) if k < steps - 1 else opacity
            a = 1 - (1 - target) / (1 - before)
            before = target
            # three decimals: the outer layers are fainter than n() would keep
            self.rect(x - grow, y - grow, w + 2 * grow, h + 2 * grow, max(0.0, r + grow), fill=fill,
                      fill_opacity=f"{a:.3f}".rstrip("0").rstrip("."))
        return self

    def pattern(self, w, h, inner, transform=None):
        i = self.uid("p")
        t = f' patternTransform="{transform}"' if transform else ""
        self.defs.append(f'<pattern id="{i}" width="{n(w)}" height="{n(h)}" patternUnits="userSpaceOnUse"{t}>'
                         f"{inner}</pattern>")
        return f"url(#{i})"

    def text(self):
        d = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{n(self.w)}" height="{n(self.h)}" '
                f'viewBox="0 0 {n(self.w)} {n(self.h)}">{d}\n' + "\n".join(self.body) + "\n</svg>\n")


def _stop(o, c):
    if isinstance(c, tuple):
        return f'<stop offset="{n(o)}" stop-color="{c[0]}" stop-opacity="{n(c[1])}"/>'
    return f'<stop offset="{n(o)}" stop-color="{c}"/>'


def rrect_d(x, y, w, h, r):
    """A rounded rectangle as a path, for clip paths and shapes that take `d`."""
    r = min(r, w / 2, h / 2)
    return (f"M{n(x + r)} {n(y)}H{n(x + w - r)}A{n(r)} {n(r)} 0 0 1 {n(x + w)} {n(y + r)}"
            f"V{n(y + h - r)}A{n(r)} {n(r)} 0 0 1 {n(x + w - r)} {n(y + h)}H{n(x + r)}"
            f"A{n(r)} {n(r)} 0 0 1 {n(x)} {n(y + h - r)}V{n(y + r)}A{n(r)} {n(r)} 0 0 1 {n(x + r)} {n(y)}Z")


def star_d(cx, cy, ro, ri, points=5, rot=-90):
    import math
    pts = []
    for k in range(points * 2):
        a = math.radians(rot + k * 180 / points)
        r = ro if k % 2 == 0 else ri
        pts.append(f"{n(cx + r * math.cos(a))} {n(cy + r * math.sin(a))}")
    return "M" + "L".join(pts) + "Z"


def sparkle_d(cx, cy, r, w=0.28):
    """A four-pointed twinkle with concave sides."""
    k = r * w
    return (f"M{n(cx)} {n(cy - r)}Q{n(cx + k)} {n(cy - k)} {n(cx + r)} {n(cy)}"
            f"Q{n(cx + k)} {n(cy + k)} {n(cx)} {n(cy + r)}Q{n(cx - k)} {n(cy + k)} {n(cx - r)} {n(cy)}"
            f"Q{n(cx - k)} {n(cy - k)} {n(cx)} {n(cy - r)}Z")
