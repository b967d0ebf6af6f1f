; A boot sector that reads itself again and again, whether or not the disk is still there.
%include "tests/guests/guest.inc"
cpu 8086

FIRST_DRIVE equ 0x90
SIZE_1024   equ 3
BUFFER      equ 0x1000

    push cs
    pop es
    sti
again:
    mov ax, 0x5600 | FIRST_DRIVE        ; seek, and read in MFM
    mov bx, 1024
    mov cx, SIZE_1024 << 8
    mov dx, 1
    mov bp, BUFFER
    int 0x1B
    jmp again
