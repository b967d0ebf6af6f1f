"""Pictures drawn by code, and the Windows files that hold them.

The build runs every make_*.py in this folder with the output folder as the current one.
Colours are 0xRRGGBB numbers; None is transparent.
"""
import struct


class Canvas:
    def __init__(self, width, height, colour=None):
        self.width, self.height = width, height
        self.rows = [[colour] * width for _ in range(height)]

    def fill(self, left, top, width, height, colour):
        for y in range(max(top, 0), min(top + height, self.height)):
            for x in range(max(left, 0), min(left + width, self.width)):
                self.rows[y][x] = colour

    def stamp(self, left, top, art, colours, scale=1):
        """Draws text art. Characters that `colours` does not name leave the picture as it is."""
        for y, line in enumerate(art):
            for x, character in enumerate(line):
                if character in colours:
                    self.fill(left + x * scale, top + y * scale, scale, scale, colours[character])


def _packed_rows(rows, bits):
    """Bottom row first, each padded to 32 bits."""
    data = b""
    for row in reversed(rows):
        digits = "".join(f"{value:0{bits}b}" for value in row)
        digits += "0" * (-len(digits) % 32)
        data += int(digits, 2).to_bytes(len(digits) // 8, "big")
    return data


def _indexed(canvas, header_height):
    """The info header with its palette, and the pixels, at 4 or 8 bits. Transparent pixels become black."""
    palette = sorted({colour or 0 for row in canvas.rows for colour in row})
    bits = 4 if len(palette) <= 16 else 8
    index = {colour: number for number, colour in enumerate(palette)}
    pixels = _packed_rows([[index[colour or 0] for colour in row] for row in canvas.rows], bits)
    palette += [0] * (2**bits - len(palette))
    header = struct.pack("<IiiHHIIiiII", 40, canvas.width, header_height, 1, bits, 0, len(pixels), 0, 0, 0, 0)
    return header + struct.pack(f"<{2**bits}I", *palette), pixels, bits


def write_bmp(path, canvas):
    header, pixels, _ = _indexed(canvas, canvas.height)
    offset = 14 + len(header)
    with open(path, "wb") as file:
        file.write(struct.pack("<2sIII", b"BM", offset + len(pixels), 0, offset) + header + pixels)


def write_ico(path, canvases):
    directory, images = struct.pack("<HHH", 0, 1, len(canvases)), b""
    for canvas in canvases:
        header, pixels, bits = _indexed(canvas, 2 * canvas.height)
        image = header + pixels + _packed_rows([[int(c is None) for c in row] for row in canvas.rows], 1)
        offset = 6 + 16 * len(canvases) + len(images)
        directory += struct.pack("<BBBBHHII", canvas.width, canvas.height, 2**bits % 256, 0, 1, bits,
                                 len(image), offset)
        images += image
    with open(path, "wb") as file:
        file.write(directory + images)
