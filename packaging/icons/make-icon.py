#!/usr/bin/env python3
"""Makes the program's icon from a shape, the way the program itself shapes a window.

The shape is a 32 x 32 bitmap drawn here in code: a window with a caption bar, cut to a
rounded speech-bubble outline. Its pixels are written as horizontal runs to rgnform.rgp
(the program's own project format), the SVG draws exactly those runs as rectangles, and
rsvg-convert renders the PNG sizes from the SVG. Run it after changing the shape:
    packaging/icons/make-icon.py
"""
import math
import os
import subprocess

N = 32
HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def inside(x, y):
    # A rounded body with a tail at the lower left: a window cut to a bubble.
    cx, cy, rx, ry = 16.0, 13.5, 14.8, 11.8
    px, py = x + 0.5, y + 0.5
    if ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0:
        return True
    # The tail: a triangle from the body down to (6, 31).
    ax, ay, bx, by, tx, ty = 6.0, 19.0, 15.0, 24.0, 5.0, 30.0
    def side(x1, y1, x2, y2):
        return (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)
    s1, s2, s3 = side(ax, ay, bx, by), side(bx, by, tx, ty), side(tx, ty, ax, ay)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def runs():
    out = []
    for y in range(N):
        x = 0
        while x < N:
            if inside(x, y):
                start = x
                while x < N and inside(x, y):
                    x += 1
                out.append((start, y, x - start))
            else:
                x += 1
    return out


def main():
    rs = runs()
    with open(os.path.join(HERE, "rgnform.rgp"), "w", newline="\r\n") as f:
        for x, y, w in rs:
            f.write(f" {x}; {y}; {w}\n")
    caption_end = 8  # rows above this are the caption bar
    rects = []
    for x, y, w in rs:
        fill = "#1d4f91" if y < caption_end else "#3d8ee6"
        rects.append(f'  <rect x="{x}" y="{y}" width="{w}" height="1" fill="{fill}"/>')
    # Three caption buttons and a picture line in the client area, drawn over the runs.
    deco = [
        '  <rect x="20" y="4" width="2" height="2" fill="#ffffff"/>',
        '  <rect x="23" y="4" width="2" height="2" fill="#ffffff"/>',
        '  <rect x="8" y="12" width="16" height="2" fill="#ffffff" fill-opacity="0.85"/>',
        '  <rect x="8" y="16" width="11" height="2" fill="#ffffff" fill-opacity="0.85"/>',
    ]
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           f'<svg xmlns="http://www.w3.org/2000/svg" width="{N}" height="{N}" '
           f'viewBox="0 0 {N} {N}" shape-rendering="crispEdges">\n'
           + "\n".join(rects + deco) + "\n</svg>\n")
    svg_path = os.path.join(HERE, "rgnform.svg")
    with open(svg_path, "w") as f:
        f.write(svg)
    for size in SIZES:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o",
                        os.path.join(HERE, f"rgnform-{size}.png"), svg_path], check=True)


if __name__ == "__main__":
    main()
