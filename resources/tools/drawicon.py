#!/usr/bin/env python3
"""Draws the locale icon (a shaded globe with its grid and a small flag) as PNG.

Usage: drawicon.py OUTDIR   -> OUTDIR/locale.png (32x32) and OUTDIR/locale-64.png
Only the standard library is used, so the icon can be drawn anywhere.
"""
import math
import struct
import sys
import zlib

SS = 4  # supersampling per axis

CX, CY, R = 0.46, 0.54, 0.40
LIGHT = (-0.45, -0.55, 0.70)


def _norm(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


LIGHT = _norm(LIGHT)


def over(dst, src):
    """Composites an RGBA (0..1 floats) src over dst."""
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def globe(x, y, px):
    dx, dy = x - CX, y - CY
    d = math.hypot(dx, dy)
    out = (0.0, 0.0, 0.0, 0.0)
    line = max(0.028, 0.9 * px)
    if d <= R:
        nz = math.sqrt(max(0.0, 1 - (d / R) ** 2))
        n = (dx / R, dy / R, nz)
        lit = max(0.0, sum(a * b for a, b in zip(n, LIGHT)))
        shade = 0.45 + 0.55 * lit
        out = (0.16 * shade, 0.45 * shade, 0.85 * shade, 1.0)
        # Parallels are straight lines seen from the front, meridians ellipses.
        for lat in (-60, -30, 0, 30, 60):
            ly = CY + R * math.sin(math.radians(lat))
            if abs(y - ly) < line / 2:
                out = over(out, (0.86, 0.93, 1.0, 0.85))
        w = math.sqrt(max(1e-9, R * R - dy * dy))
        for lon in (-60, -30, 0, 30, 60):
            s = math.sin(math.radians(lon))
            if abs(dx - s * w) < line / 2 * (1 + abs(s)):
                out = over(out, (0.86, 0.93, 1.0, 0.85))
    if abs(d - R) < line * 0.75:
        out = over(out, (0.07, 0.20, 0.45, 1.0))
    return out


def flag(x, y, px):
    out = (0.0, 0.0, 0.0, 0.0)
    pole_x, top, bottom = 0.80, 0.06, 0.50
    if abs(x - pole_x) < max(0.02, 0.6 * px) and top <= y <= bottom:
        out = (0.25, 0.25, 0.28, 1.0)
    # A swallow-tailed pennant to the left of the pole, white and red.
    fx0, fy0, fy1 = pole_x - 0.30, 0.08, 0.28
    if fx0 <= x < pole_x and fy0 <= y <= fy1:
        notch = (x - fx0) < 0.08 * (1 - abs((y - (fy0 + fy1) / 2) / ((fy1 - fy0) / 2)))
        if not notch:
            band = (y - fy0) / (fy1 - fy0)
            red = (0.85, 0.15, 0.12, 1.0)
            white = (0.98, 0.98, 0.98, 1.0)
            out = over(out, red if band < 0.5 else white)
            edge = min(y - fy0, fy1 - y, pole_x - x)
            if edge < max(0.015, 0.5 * px):
                out = over(out, (0.35, 0.08, 0.06, 1.0))
    return out


def render(size):
    px = 1.0 / size
    rows = []
    for j in range(size):
        row = bytearray([0])  # filter type: none
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(SS):
                for si in range(SS):
                    x = (i + (si + 0.5) / SS) * px
                    y = (j + (sj + 0.5) / SS) * px
                    c = over(globe(x, y, px), flag(x, y, px))
                    for k in range(3):
                        acc[k] += c[k] * c[3]
                    acc[3] += c[3]
            n = SS * SS
            a = acc[3] / n
            rgb = [acc[k] / acc[3] if acc[3] > 0 else 0.0 for k in range(3)]
            row += bytes(int(round(v * 255)) for v in rgb) + bytes([int(round(a * 255))])
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size):
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(render(size), 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    with open(f"{out}/locale.png", "wb") as f:
        f.write(png(32))
    with open(f"{out}/locale-64.png", "wb") as f:
        f.write(png(64))


if __name__ == "__main__":
    main()
