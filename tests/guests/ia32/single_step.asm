; Every traced step is followed by one trap, which notes where it returns to.
%include "tests/guests/ia32/checks.inc"

FLAG_TF equ 0x100
FLAG_IF equ 0x200

    outb 0x02, 0xFF                     ; no device interrupts
    outb 0x0A, 0xFF
    set_vector 1, on_step
    mov si, stops
    mov ax, ss
    push word 0
    push word FLAG_TF | FLAG_IF
    popf
    nop
after_nop:
    mov ss, ax
    inc dx
after_pair:
    hlt
after_halt:
    jmp short after_jump
    nop
after_jump:
    popf
    expect si, stops.end
    finish

on_step:
    mov bp, sp
    mov bx, [bp]
    expect bx, [si]
    add si, 2
    iret

stops: dw after_nop, after_pair, after_halt, after_jump
.end:
