; Asks the BIOS for a call after 100 ticks, and counts the calls in BP for ever.
%include "tests/guests/guest.inc"

    xor bp, bp
    mov ah, 0x02
    mov bx, expired
    mov cx, 100
    int 0x1C
    sti
idle:
    hlt
    jmp idle

expired:
    inc bp
    iret
