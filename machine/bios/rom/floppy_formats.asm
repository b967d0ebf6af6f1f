; The floppy formats that the disk BIOS knows, as they lie from FD80:1AAF on. For each mode there are four
; pointers, one for each drive, and the table they point at; a program may point a drive at a table of its own.
bits 16
org 0x1AAF

; A table has a line for each size code 0-3:
;        MFM                    FM
;        transfer   format      transfer   format      each: sectors in a track, gap length

    times 4 dw formats_1m
formats_1m:
    db   0, 0x00,   0, 0x00,   26, 0x07,  26, 0x1B
    db  26, 0x0E,  26, 0x36,   15, 0x0E,  15, 0x2A
    db  15, 0x1B,  15, 0x50,    8, 0x1B,   8, 0x3A
    db   8, 0x35,   8, 0x74,    0, 0x00,   0, 0x00

    times 4 dw formats_640k
formats_640k:
    db   0, 0x00,   0, 0x00,   16, 0x07,  16, 0x1B
    db  16, 0x0E,  16, 0x36,    9, 0x0E,   9, 0x2A
    db   9, 0x2A,   9, 0x50,    5, 0x1B,   5, 0x3A
    db   5, 0x35,   5, 0x74,    0, 0x00,   0, 0x00
