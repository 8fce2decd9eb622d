#!/usr/bin/env python3
"""Draws data/cool.gif, the tool bar's animation while a run goes on: a lens whose
highlight turns, 60 x 35, looping. Run it again after changing the drawing."""

import math
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 60, 35
FRAMES = 12
DELAY_CS = 8  # hundredths of a second per frame

PALETTE = [
    (0xF0, 0xF0, 0xF0),  # 0 background
    (0x30, 0x30, 0x38),  # 1 body
    (0x50, 0x58, 0x68),  # 2 body light
    (0x10, 0x20, 0x40),  # 3 lens dark
    (0x20, 0x50, 0x90),  # 4 lens
    (0x60, 0xA0, 0xE0),  # 5 lens light
    (0xFF, 0xFF, 0xFF),  # 6 highlight
    (0xE0, 0x40, 0x30),  # 7 lamp
]


def draw(frame):
    pixels = [[0] * WIDTH for _ in range(HEIGHT)]
    # The body, with rounded corners and a top ridge.
    for y in range(7, 32):
        for x in range(8, 52):
            corner = (x in (8, 51)) and (y in (7, 31))
            if not corner:
                pixels[y][x] = 2 if y < 10 else 1
    for y in range(3, 7):
        for x in range(22, 38):
            pixels[y][x] = 1
    # The lens: rings, then a highlight that goes round.
    cx, cy = 30, 19
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = math.hypot(x - cx, y - cy)
            if d <= 10:
                pixels[y][x] = 3 if d > 8 else 4 if d > 4 else 5
    angle = 2 * math.pi * frame / FRAMES
    for step in range(0, 5):
        r = 5.5 + step * 0.5
        hx, hy = cx + r * math.cos(angle), cy + r * math.sin(angle)
        for y in range(int(hy) - 1, int(hy) + 2):
            for x in range(int(hx) - 1, int(hx) + 2):
                if 0 <= x < WIDTH and 0 <= y < HEIGHT and math.hypot(x - hx, y - hy) <= 1.2:
                    pixels[y][x] = 6
    # The lamp blinks every other half turn.
    if frame < FRAMES // 2:
        for y in range(11, 14):
            for x in range(44, 48):
                pixels[y][x] = 7
    return pixels


def lzw(indices, min_code_size):
    """GIF's variable-width LZW, with a clear code whenever the table fills."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, bits, nbits = bytearray(), 0, 0

    def emit(code, width):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += width
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def fresh():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, width = fresh()
    emit(clear, width)
    current = b""
    for index in indices:
        extended = current + bytes([index])
        if extended in table:
            current = extended
            continue
        emit(table[current], width)
        if next_code < 4096:
            table[extended] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            emit(clear, width)
            table, next_code, width = fresh()
        current = bytes([index])
    if current:
        emit(table[current], width)
    emit(end, width)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for at in range(0, len(data), 255):
        chunk = data[at:at + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif(frames):
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", WIDTH, HEIGHT, 0xF2, 0, 0)  # global table of 8 colours
    for r, g, b in PALETTE:
        out += bytes((r, g, b))
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels in frames:
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x04, DELAY_CS, 0, 0)
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
        out.append(3)
        out += sub_blocks(lzw([i for row in pixels for i in row], 3))
    out += b"\x3B"
    return bytes(out)


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "cool.gif"
    target.write_bytes(gif([draw(frame) for frame in range(FRAMES)]))


if __name__ == "__main__":
    main()
