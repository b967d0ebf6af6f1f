; A boot sector that writes to the RS-232C port without end, and without waiting.
%include "tests/guests/guest.inc"

SERIAL_DATA equ 0x30

flood:
    out SERIAL_DATA, al
    jmp flood
