; Switches the speaker on at its usual pitch.
%include "tests/guests/guest.inc"

COUNT equ 1229

    outb 0x77, 0x76
    outb 0x73, COUNT & 0xFF, COUNT >> 8
    outb 0x37, 0x06
    finish
