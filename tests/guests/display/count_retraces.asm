; Counts retrace interrupts in SI, asking for each next one as games do.
%include "tests/guests/guest.inc"

    set_vector 0x0A, on_retrace
    outb 0x00, 0x11
    outb 0x02, 0x08, 0x80, 0x1D, 0xFB
    xor si, si
    out 0x64, al
    sti
idle:
    hlt
    jmp idle

on_retrace:
    inc si
    out 0x64, al
    mov al, 0x20
    out 0x00, al
    iret
