"""The two icons and the start-up picture: a desktop computer with a V on its screen."""
from canvas import Canvas, write_bmp, write_ico

COLOURS = {
    "#": 0x2B2B33,  # outlines
    "w": 0xF4F0E4,  # the case: lit, plain and shaded
    "c": 0xD8D2C0,
    "s": 0xA39D8C,
    "b": 0x14204A,  # the screen, and its scan lines
    "l": 0x1D2F6B,
    "V": 0x5FE3E0,
    "v": 0xFFB347,
    "g": 0x3CD65A,  # the power lamp
    "r": 0xE5483C,  # the drive lamp
}

COMPUTER = """
.....######################.....
....#wwwwwwwwwwwwwwwwwwwwww#....
....#wccccccccccccccccccccs#....
....#wc##################cs#....
....#wc#bbbbbbbbbbbbbbbb#cs#....
....#wc#llVVVllllllvvvll#cs#....
....#wc#bbVVVbbbbbbvvvbb#cs#....
....#wc#lllVVVllllvvvlll#cs#....
....#wc#bbbVVVbbbbvvvbbb#cs#....
....#wc#llllVVVllvvvllll#cs#....
....#wc#bbbbVVVbbvvvbbbb#cs#....
....#wc#lllllVVVvvvlllll#cs#....
....#wc#bbbbbVVVVvvbbbbb#cs#....
....#wc#llllllVVVVllllll#cs#....
....#wc#bbbbbbbbbbbbbbbb#cs#....
....#wc##################cs#....
....#wccccccccccccccccccgcs#....
....#ssssssssssssssssssssss#....
.....######################.....
...........#ssssssss#...........
.##############################.
#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#
#wcccccccccccccccccccccccccccss#
#wc####ccccccccccr##########css#
#wcccccccccccccccccccccccccccss#
#wccccccccccccccc###########css#
#wcccccccccccccccccccccccccccss#
#wcgcscscscscscscccccccccccccss#
#wcccscscscscscscccccccccccccss#
#ssssssssssssssssssssssssssssss#
.##############################.
...###....................###...
""".split()

SMALL_COMPUTER = """
..############..
..#wwwwwwwwww#..
..#wVVbbbbvvs#..
..#wVVllllvvs#..
..#wbVVbbvvbs#..
..#wlVVllvvls#..
..#wbbVVvvbbs#..
..#wlllVVllls#..
..#ssssssssss#..
################
#wwwwwwwwwwwwww#
#wcccccr#####cs#
#wccccccccccccs#
#wgcccc######cs#
#ssssssssssssss#
################
""".split()

# The screen alone, for the dialogs and the utility windows.
SCREEN = """
................
.##############.
#wwwwwwwwwwwwww#
#wbbbbbbbbbbbbs#
#wlVVllllllvvls#
#wbVVbbbbbbvvbs#
#wllVVllllvvlls#
#wbbVVbbbbvvbbs#
#wlllVVllvvllls#
#wbbbVVbbvvbbbs#
#wllllVVvvlllls#
#wbbbbbVVbbbbbs#
#wlllllllllllls#
#ssssssssssssgs#
.##############.
................
""".split()

LETTERS = {
    "V": "X...X X...X X...X X...X .X.X. .X.X. ..X..",
    "E": "XXXXX X.... X.... XXXX. X.... X.... XXXXX",
    "S": ".XXXX X.... X.... .XXX. ....X ....X XXXX.",
    "K": "X...X X..X. X.X.. XX... X.X.. X..X. X...X",
    "A": ".XXX. X...X X...X XXXXX X...X X...X X...X",
    "M": "X...X XX.XX X.X.X X.X.X X...X X...X X...X",
    "O": ".XXX. X...X X...X X...X X...X X...X .XXX.",
    "R": "XXXX. X...X X...X XXXX. X.X.. X..X. X...X",
    "N": "X...X XX..X XX..X X.X.X X..XX X..XX X...X",
    "T": "XXXXX ..X.. ..X.. ..X.. ..X.. ..X.. ..X..",
}


def picture(art, scale=1):
    canvas = Canvas(len(art[0]) * scale, len(art) * scale)
    canvas.stamp(0, 0, art, COLOURS, scale)
    return canvas


def startup_picture():
    name, scale = "VESKAMORENTA", 4
    pitch = 6 * scale
    canvas = Canvas(len(name) * pitch - scale, 188, 0x000000)
    canvas.stamp((canvas.width - 32 * scale) // 2, 0, COMPUTER, COLOURS, scale)
    for number, letter in enumerate(name):
        canvas.stamp(number * pitch, 146, LETTERS[letter].split(), {"X": COLOURS["w"]}, scale)
    half = canvas.width // 2
    canvas.fill(0, 184, half, scale, COLOURS["V"])
    canvas.fill(half, 184, half, scale, COLOURS["v"])
    return canvas


write_ico("program.ico", [picture(SMALL_COMPUTER), picture(COMPUTER), picture(COMPUTER, 2)])
write_ico("utility.ico", [picture(SCREEN), picture(SCREEN, 2)])
write_bmp("startup.bmp", startup_picture())
