"""The tool window's built-in skin: the front of a desktop computer with two floppy drives.

It is drawn around the controls that windows/logic/toolwin_skin.cpp places.
"""
from canvas import Canvas, write_bmp

OUTLINE, LIGHT, CASE, SHADE, BEZEL = 0x2B2B33, 0xF4F0E4, 0xD8D2C0, 0xA39D8C, 0xC6C0AD
PRINT, POWER_LAMP = 0x55524A, 0x3CD65A
BADGE_COLOURS = {".": 0x14204A, "V": 0x5FE3E0, "v": 0xFFB347, "#": LIGHT}

BADGE = """
.............................................
.............................................
...VVV......vvv...###....###...###########...
...VVV......vvv...###...###....###########...
....VVV....vvv....###..###...........####....
....VVV....vvv....###.###...........####.....
.....VVV..vvv.....######...........####......
.....VVV..vvv.....######..........####.......
......VVVvvv......###.###........####........
......VVVVvv......###..###......####.........
.......VVVV.......###...###....###########...
.......VVVV.......###....###...###########...
.............................................
.............................................
""".split()

PRINTED = {
    "1": ".#. ##. .#. .#. ###",
    "2": "##. ..# .#. #.. ###",
    "HDD": "#.#.##..##. #.#.#.#.#.# ###.#.#.#.# #.#.#.#.#.# #.#.##..##.",
    "ON": ".##..#..# #..#.##.# #..#.#.## #..#.#..# .##..#..#",
}

skin = Canvas(410, 52, CASE)


def bevel(left, top, width, height, upper, lower, face):
    skin.fill(left, top, width, height, lower)
    skin.fill(left, top, width - 1, height - 1, upper)
    skin.fill(left + 1, top + 1, width - 2, height - 2, face)


def recess(left, top, width, height, face):
    """A hollow whose floor is the given rectangle."""
    bevel(left - 1, top - 1, width + 2, height + 2, SHADE, LIGHT, face)


def label(left, top, text):
    skin.stamp(left, top, PRINTED[text].split(), {"#": PRINT})


def floppy_drive(top, number):
    skin.fill(60, top, 43, 20, PRINT)
    bevel(61, top + 1, 41, 18, LIGHT, SHADE, BEZEL)
    recess(74, top + 4, 15, 6, SHADE)  # room for the fingers
    skin.fill(64, top + 6, 35, 2, OUTLINE)  # the slot
    skin.fill(64, top + 8, 10, 1, LIGHT)
    skin.fill(89, top + 8, 10, 1, LIGHT)
    label(64, top + 12, number)
    bevel(76, top + 13, 11, 4, LIGHT, PRINT, CASE)  # the eject button
    skin.fill(92, top + 13, 9, 4, OUTLINE)  # behind the lamp


bevel(0, 0, skin.width, skin.height, LIGHT, SHADE, CASE)

recess(8, 6, len(BADGE[0]), len(BADGE), CASE)
skin.stamp(8, 6, BADGE, BADGE_COLOURS)
for vent in range(8, 54, 4):
    skin.fill(vent, 25, 1, 14, PRINT)
    skin.fill(vent + 1, 25, 1, 14, LIGHT)

label(7, 43, "ON")
recess(19, 44, 8, 3, POWER_LAMP)
label(35, 43, "HDD")
recess(49, 44, 8, 3, OUTLINE)

floppy_drive(5, "1")
floppy_drive(27, "2")

write_bmp("tool_skin.bmp", skin)
