; The tricks by which programs tell an 80286 from a V30. Ends with
;   BX  what PUSH SP pushed at 0100h      SI  1234h shifted left by 32
;   BP  what PUSHF made of 0202h          DI  where a divide error returns, counted from the opcode
%include "tests/guests/guest.inc"

    outb 0x02, 0xFF                     ; no interrupts while IF is set
    set_vector 0, divide_error

    mov sp, 0x0100
    push sp
    pop bx
    mov sp, 0xFFFE

    push 0x0202
    popf
    pushf
    pop bp

    mov si, 0x1234
    mov cl, 32
    shl si, cl

    xor cx, cx
divide:
    div cx
divide_error:
    pop di
    sub di, divide
    finish
