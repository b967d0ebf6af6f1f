; Single-steps ten instructions, then a switch of stacks. Ends with
;   BX  the traps that the ten gave       SI  the traps that found SS and SP mismatched
;   BP  the traps that the five instructions of the switch gave
%include "tests/guests/guest.inc"

OTHER_STACK equ 0x2000
OTHER_TOP   equ 0x4000

%macro start_tracing 0
    xor bp, bp
    push 0x0302
    popf
%endmacro

    outb 0x02, 0xFF
    set_vector 1, trap
    xor si, si

    start_tracing
    times 10 inc dx
    cli
    mov bx, bp

    mov ax, OTHER_STACK
    start_tracing
    mov ss, ax
    mov sp, OTHER_TOP
    push cs
    pop ss
    mov sp, 0xFFFE
    cli
    finish

trap:
    inc bp
    mov cx, ss
    cmp cx, OTHER_STACK
    je .other
    cmp sp, OTHER_TOP
    jmp .judge
.other:
    mov cx, OTHER_TOP
    cmp cx, sp
.judge:
    ja .sound
    inc si
.sound:
    iret
