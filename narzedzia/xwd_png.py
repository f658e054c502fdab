#!/usr/bin/env python3
# Xvfb's screen as it keeps it in its -fbdir folder (XWD, 32 bits a pixel) to
# a PNG of the window alone, the black screen around it cut away: the README's
# GeoGebra pictures (narzedzia/obrazki_geogebra.sh) without ImageMagick.
# Usage: xwd_png.py SCREEN.xwd PICTURE.png
import struct, sys, zlib
d = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', d[:100])
hsize, w, hgt, bpl, ncolors = h[0], h[4], h[5], h[12], h[19]
off = hsize + ncolors * 12
def px(x, y):
    o = off + y * bpl + 4 * x
    return d[o:o + 3]
# The window alone: the black screen around it cut away.
ys = [y for y in range(hgt) if any(px(x, y) != b'\0\0\0' for x in range(0, w, 7))]
xs = [x for x in range(w) if any(px(x, y) != b'\0\0\0' for y in range(0, hgt, 7))]
if not xs or not ys:
    sys.exit('xwd_png.py: the screen is still black')
x0, x1, y0, y1 = xs[0], xs[-1] + 1, ys[0], ys[-1] + 1
rows = []
for y in range(y0, y1):
    r = d[off + y * bpl: off + y * bpl + w * 4]
    line = bytearray(b'\0')
    for x in range(x0, x1):
        b, g, rr = r[4*x], r[4*x+1], r[4*x+2]
        line += bytes((rr, g, b))
    rows.append(bytes(line))
raw = b''.join(rows)
def chunk(t, p): return struct.pack('>I', len(p)) + t + p + struct.pack('>I', zlib.crc32(t + p) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', x1 - x0, y1 - y0, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
open(sys.argv[2], 'wb').write(png)
