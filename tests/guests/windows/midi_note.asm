; A boot sector that holds note 69 on the MPU-98II, after a GM reset and a program change.
%include "tests/guests/guest.inc"

    cli
    outb 0xE0D2, 0x3F               ; UART mode
    outb 0xE0D0, 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xC0, 0, 0x90, 69, 127
idle:
    hlt
    jmp idle
