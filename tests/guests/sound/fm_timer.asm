; Runs timer B from 200 and restarts it in its handler, as music drivers do. Counts the interrupts in BX and
; gathers the status bits they found in CL.
%include "tests/guests/sound/sound.inc"

    xor bx, bx
    xor cx, cx
    take_irq_12 tick
    opn 0x26, 200, 0x27, 0x2A
    idle

tick:
    mov dx, 0x188
    in al, dx
    or cl, al
    inc bx
    opn 0x27, 0x2A
    end_of_interrupt
    iret
