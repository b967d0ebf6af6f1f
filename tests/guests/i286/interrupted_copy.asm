; Copies 16 KB from 3000:0000 to 3000:8000 with ES: REP MOVSB, DS pointing elsewhere, while the timer keeps
; interrupting. Ends with the count of interrupts in BP.
%include "tests/guests/guest.inc"

    set_vector 8, timer
    outb 0x00, 0x11
    outb 0x02, 0x08, 0x80, 0x1D, 0xFE
    outb 0x77, 0x34
    outb 0x71, 200, 0

    push 0x3000
    pop es
    xor si, si
    mov di, 0x8000
    mov cx, 0x4000
    xor bp, bp
    sti
    db 0x26                             ; in front of REP, where an 8086 would lose it
    rep movsb
    finish

timer:
    inc bp
    push ax
    mov al, 0x20
    out 0x00, al
    pop ax
    iret
