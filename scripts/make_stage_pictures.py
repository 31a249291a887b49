#!/usr/bin/env python3
"""Makes the demonstration workflow pictures of the case card (the documents
database's DOCUMENT rows -3 to -6) as PNG files, and prints the SQL that
stores them. Plain drawings: numbered steps as boxes joined by arrows.

    scripts/make_stage_pictures.py > stage_pictures.sql
"""
import struct
import zlib

W, H = 460, 560

# 5x7 digits.
DIGITS = {
    '1': ['00100', '01100', '00100', '00100', '00100', '00100', '01110'],
    '2': ['01110', '10001', '00001', '00010', '00100', '01000', '11111'],
    '3': ['11110', '00001', '00001', '01110', '00001', '00001', '11110'],
    '4': ['00010', '00110', '01010', '10010', '11111', '00010', '00010'],
    '5': ['11111', '10000', '11110', '00001', '00001', '10001', '01110'],
    '6': ['00110', '01000', '10000', '11110', '10001', '10001', '01110'],
}


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = c

    def frame(self, x0, y0, x1, y1, c, t=2):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def digit(self, ch, x, y, c, scale=4):
        for r, bits in enumerate(DIGITS[ch]):
            for k, b in enumerate(bits):
                if b == '1':
                    self.rect(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, c)

    def arrow_down(self, x, y0, y1, c):
        self.rect(x - 2, y0, x + 2, y1 - 8, c)
        for i in range(9):
            self.rect(x - 8 + i, y1 - 9 + i, x + 9 - i, y1 - 8 + i, c)

    def png(self):
        raw = b''.join(b'\x00' + bytes(v for p in row for v in p) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def picture(steps, fill, line, branch=None):
    c = Canvas(W, H, (255, 255, 255))
    c.frame(0, 0, W, H, line, 3)
    box_h, gap = 58, 30
    top = (H - steps * box_h - (steps - 1) * gap) // 2
    for i in range(steps):
        y = top + i * (box_h + gap)
        x0, x1 = 110, W - 110
        if branch and i == branch:
            x0, x1 = 40, W // 2 - 15
            c.rect(W // 2 + 15, y, W - 40, y + box_h, fill)
            c.frame(W // 2 + 15, y, W - 40, y + box_h, line)
        c.rect(x0, y, x1, y + box_h, fill)
        c.frame(x0, y, x1, y + box_h, line)
        c.digit(str(i + 1), x0 + 14, y + 15, line)
        for k in range(3):
            c.rect(x0 + 48, y + 16 + k * 11, x1 - 20 - k * 30, y + 20 + k * 11, line)
        if i + 1 < steps:
            c.arrow_down(W // 2, y + box_h, y + box_h + gap, line)
    return c.png()


PICTURES = [
    (-3, 'Алгоритм: рассмотрение дела', picture(5, (222, 235, 250), (30, 70, 140))),
    (-4, 'Алгоритм: материалы в суд', picture(4, (250, 232, 222), (140, 60, 30), branch=3)),
    (-5, 'Алгоритм: возбуждение (ГО и ЧС)', picture(4, (226, 245, 226), (40, 110, 40))),
    (-6, 'Алгоритм: возбуждение дела', picture(6, (245, 240, 220), (110, 90, 20))),
]


def main():
    print('/* Workflow pictures of the case card (made by scripts/make_stage_pictures.py). They carry no name\n'
          '   or date, so no journal of documents lists them. */')
    for uni, name, data in PICTURES:
        print("/* %s */\nINSERT INTO DOCUMENT (ID_RAION, UNI, DOC, RAS, VID)\n"
              "VALUES (0, %d, x'%s', '.png', 0);" % (name, uni, data.hex().upper()))


if __name__ == '__main__':
    main()
