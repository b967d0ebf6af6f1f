; Holds an A on PSG channel A.
%include "tests/guests/sound/sound.inc"

PERIOD equ 284

    opn 0, PERIOD & 0xFF, 1, PERIOD >> 8, 7, 0xBE, 8, 15
    finish
