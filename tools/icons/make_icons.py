#!/usr/bin/env python3
"""Draws the tool-bar icons and the logo of the panel as PNG files.

Plain Python (no imaging library): shapes are filled on a 4x supersampled grid and averaged
down, so the edges are smooth. Run it to regenerate app/resources/icons/:
    /usr/bin/python3 tools/icons/make_icons.py app/resources/icons
"""
import math
import pathlib
import struct
import sys
import zlib

SUPER = 4


class Canvas:
    def __init__(self, size):
        self.size = size
        n = size * SUPER
        self.n = n
        self.px = [[(0, 0, 0, 0)] * n for _ in range(n)]

    def _fill(self, inside, colour):
        n = self.n
        for y in range(n):
            fy = (y + 0.5) / SUPER
            row = self.px[y]
            for x in range(n):
                if inside((x + 0.5) / SUPER, fy):
                    row[x] = colour

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self._fill(inside, colour)

    def rect(self, x0, y0, x1, y1, colour, radius=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            if radius <= 0:
                return True
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        self._fill(inside, colour)

    def circle(self, cx, cy, r, colour, inner=0.0):
        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            return inner ** 2 <= d <= r ** 2
        self._fill(inside, colour)

    def stroke(self, points, width, colour):
        half = width / 2.0

        def inside(x, y):
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                dx, dy = bx - ax, by - ay
                length2 = dx * dx + dy * dy or 1e-9
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
                px, py = ax + t * dx - x, ay + t * dy - y
                if px * px + py * py <= half * half:
                    return True
            return False
        self._fill(inside, colour)

    def png(self):
        out = bytearray()
        for y in range(self.size):
            out.append(0)
            for x in range(self.size):
                acc = [0, 0, 0, 0]
                for sy in range(SUPER):
                    for sx in range(SUPER):
                        r, g, b, a = self.px[y * SUPER + sy][x * SUPER + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                alpha = acc[3]
                if alpha:
                    out += bytes((acc[0] // alpha, acc[1] // alpha, acc[2] // alpha,
                                  alpha // (SUPER * SUPER)))
                else:
                    out += b"\0\0\0\0"

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b""))


GREEN = (46, 160, 67, 255)
AMBER = (230, 150, 20, 255)
RED = (200, 40, 40, 255)
BLUE = (40, 100, 190, 255)
GREY = (70, 75, 85, 255)
WHITE = (255, 255, 255, 255)


def icon_run(c):
    c.polygon([(24, 14), (24, 70), (70, 42)], GREEN)


def icon_pause(c):
    c.rect(20, 16, 36, 68, AMBER, 3)
    c.rect(48, 16, 64, 68, AMBER, 3)


def icon_stop(c):
    c.rect(18, 18, 66, 66, RED, 5)


def icon_kb_ctrl(c):
    c.rect(8, 24, 76, 62, GREY, 6)
    for row, y in enumerate((30, 40)):
        for k in range(6):
            x = 13 + k * 10 + row * 3
            c.rect(x, y, x + 7, y + 7, WHITE, 1.5)
    c.rect(22, 50, 62, 56, WHITE, 1.5)


def icon_ontop(c):
    c.rect(10, 34, 54, 72, GREY, 4)
    c.rect(30, 14, 74, 52, BLUE, 4)
    c.polygon([(52, 20), (42, 32), (48, 32), (48, 44), (56, 44), (56, 32), (62, 32)], WHITE)


def icon_about(c):
    c.circle(42, 42, 32, BLUE)
    c.circle(42, 24, 5, WHITE)
    c.rect(37, 34, 47, 62, WHITE, 2)


def icon_exit(c):
    c.rect(14, 12, 48, 72, GREY, 4)
    c.rect(19, 17, 43, 67, WHITE, 2)
    c.stroke([(34, 42), (70, 42)], 8, RED)
    c.polygon([(58, 28), (76, 42), (58, 56)], RED)


def icon_logo(c):
    c.circle(32, 32, 29, BLUE, inner=21)
    c.stroke([(44, 44), (58, 58)], 8, BLUE)
    wave = [(14 + i, 32 - 9 * math.sin((i / 36.0) * 2 * math.pi)) for i in range(0, 37, 2)]
    c.stroke(wave, 4, GREEN)


def icon_split_vertical(c):
    c.rect(8, 10, 76, 74, GREY, 5)
    c.rect(13, 22, 40, 69, WHITE, 2)
    c.rect(44, 22, 71, 69, WHITE, 2)


def icon_red_button(c):
    c.circle(42, 42, 36, GREY)
    c.circle(42, 42, 28, RED)
    c.circle(34, 34, 8, (235, 120, 120, 255))


def icon_arrow_up(c):
    c.polygon([(42, 12), (74, 52), (54, 52), (54, 72), (30, 72), (30, 52), (10, 52)], GREY)


def icon_arrow_down(c):
    c.polygon([(42, 72), (74, 32), (54, 32), (54, 12), (30, 12), (30, 32), (10, 32)], GREY)


def icon_zcd_sync(c):
    # A wave held still at its rising zero crossing.
    c.stroke([(8, 42), (76, 42)], 3, GREY)
    wave = [(8 + i, 42 - 22 * math.sin((i / 68.0) * 2 * math.pi)) for i in range(0, 69, 2)]
    c.stroke(wave, 5, GREEN)
    c.stroke([(8, 14), (8, 70)], 5, RED)
    c.stroke([(42, 14), (42, 70)], 5, RED)


def double_arrow(c, horizontal, colour):
    if horizontal:
        c.stroke([(24, 42), (60, 42)], 8, colour)
        c.polygon([(12, 42), (28, 28), (28, 56)], colour)
        c.polygon([(72, 42), (56, 28), (56, 56)], colour)
    else:
        c.stroke([(42, 24), (42, 60)], 8, colour)
        c.polygon([(42, 12), (28, 28), (56, 28)], colour)
        c.polygon([(42, 72), (28, 56), (56, 56)], colour)


def icon_zoom_h(c):
    c.rect(4, 14, 10, 70, GREY, 2)
    c.rect(74, 14, 80, 70, GREY, 2)
    double_arrow(c, True, BLUE)


def icon_zoom_v(c):
    c.rect(14, 4, 70, 10, GREY, 2)
    c.rect(14, 74, 70, 80, GREY, 2)
    double_arrow(c, False, BLUE)


def icon_zoom_reset(c):
    # The whole plot area again: a frame with its four corners pointing outwards.
    c.rect(22, 22, 62, 62, GREY, 4)
    c.rect(28, 28, 56, 56, WHITE, 2)
    for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        tip = (42 + sx * 38, 42 + sy * 38)
        c.polygon([tip, (tip[0] - sx * 18, tip[1]), (tip[0], tip[1] - sy * 18)], BLUE)


ICONS = {
    "run.png": (84, icon_run),
    "pause.png": (84, icon_pause),
    "stop.png": (84, icon_stop),
    "kb-ctrl.png": (84, icon_kb_ctrl),
    "ontop.png": (84, icon_ontop),
    "about.png": (84, icon_about),
    "exit.png": (84, icon_exit),
    "logo64.png": (64, icon_logo),
    "splitvertical.png": (84, icon_split_vertical),
    "red-button.png": (84, icon_red_button),
    "arrow-up.png": (84, icon_arrow_up),
    "arrow-down.png": (84, icon_arrow_down),
    "zcdsync.png": (84, icon_zcd_sync),
    "zoomh.png": (84, icon_zoom_h),
    "zoomv.png": (84, icon_zoom_v),
    "zoomreset.png": (84, icon_zoom_reset),
}


def main():
    folder = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "app/resources/icons")
    folder.mkdir(parents=True, exist_ok=True)
    for name, (size, draw) in ICONS.items():
        canvas = Canvas(size)
        draw(canvas)
        (folder / name).write_bytes(canvas.png())
        print(folder / name)


if __name__ == "__main__":
    main()
