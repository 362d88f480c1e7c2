#!/usr/bin/env python3
"""Draws the sample data's pictures (logo and wiring diagrams) as 16-colour BMP files."""
import math
import struct
import sys
from pathlib import Path

PALETTE = [
    (255, 255, 255), (0, 0, 0), (0, 51, 153), (0, 153, 204), (204, 0, 0), (0, 128, 0),
    (128, 128, 128), (220, 220, 220), (255, 204, 0), (255, 255, 255), (255, 255, 255),
    (255, 255, 255), (255, 255, 255), (255, 255, 255), (255, 255, 255), (255, 255, 255),
]
WHITE, BLACK, NAVY, SKY, RED, GREEN, GREY, LIGHT, GOLD = range(9)


class Canvas:
    def __init__(self, width, height, colour=WHITE):
        self.width, self.height = width, height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge or fill is not None:
                    self.put(x, y, colour if edge else fill)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(width):
                for dy in range(width):
                    self.put(x + dx, y + dy, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def bmp(self):
        row_bytes = ((self.width + 1) // 2 + 3) // 4 * 4
        rows = []
        for y in range(self.height - 1, -1, -1):
            row = bytearray(row_bytes)
            for x in range(self.width):
                row[x // 2] |= self.pixels[y][x] << (0 if x % 2 else 4)
            rows.append(bytes(row))
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
        data = b"".join(rows)
        offset = 14 + 40 + len(palette)
        header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 4, 0, len(data), 2835, 2835, 16, 0)
        return header + info + palette + data


def logo():
    c = Canvas(64, 64, WHITE)
    c.rect(2, 2, 61, 61, NAVY, NAVY)
    for i, x in enumerate(range(8, 57, 6)):
        h = round(6 + 18 * abs(math.sin(i * 0.7 + 0.4)))
        c.rect(x, 32 - h, x + 3, 32 + h, SKY, SKY)
    c.rect(6, 55, 57, 57, GOLD, GOLD)
    return c


def diagram(width, height, pins):
    c = Canvas(width, height, WHITE)
    chip = (40, 40, 170, height - 40)
    c.rect(*chip, BLACK, LIGHT)
    c.disc(55, 55, 4, GREY)
    step = (chip[3] - chip[1]) // (pins + 1)
    for i in range(pins):
        y = chip[1] + step * (i + 1)
        c.line(chip[2], y, chip[2] + 60, y, BLACK, 2)
        c.rect(chip[2] + 60, y - 6, chip[2] + 72, y + 6, NAVY, SKY)
    # The speaker on the first pin, the switch on the second.
    y0 = chip[1] + step
    c.line(chip[2] + 72, y0, width - 140, y0, BLACK, 2)
    c.rect(width - 140, y0 - 14, width - 120, y0 + 14, BLACK, GREY)
    for k in range(20):
        c.line(width - 120 + k, y0 - 14 - k, width - 120 + k, y0 + 14 + k, BLACK)
    y1 = chip[1] + 2 * step
    c.line(chip[2] + 72, y1, width - 160, y1, BLACK, 2)
    c.line(width - 160, y1, width - 120, y1 - 20, RED, 3)
    c.disc(width - 160, y1, 4, RED)
    c.disc(width - 115, y1, 4, RED)
    c.line(width - 115, y1, width - 60, y1, BLACK, 2)
    c.line(width - 60, y1, width - 60, height - 30, BLACK, 2)
    for k, w in enumerate((30, 20, 10)):
        c.line(width - 60 - w // 2, height - 30 + 5 * k, width - 60 + w // 2, height - 30 + 5 * k, GREEN, 2)
    return c


def main(folder):
    out = Path(folder)
    (out / "diagram").mkdir(parents=True, exist_ok=True)
    (out / "logo.bmp").write_bytes(logo().bmp())
    (out / "diagram" / "pic0.bmp").write_bytes(diagram(480, 260, 3).bmp())
    (out / "diagram" / "pic1.bmp").write_bytes(diagram(400, 220, 2).bmp())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data/sys")
