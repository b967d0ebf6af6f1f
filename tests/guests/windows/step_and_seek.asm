; A boot sector that moves the floppy head by one cylinder, then across the disk and back, with half a second
; of quiet after each move, again and again.
%include "tests/guests/guest.inc"
cpu 8086

FIRST_DRIVE   equ 0x90
SIZE_1024     equ 3
BUFFER        equ 0x1000
LAST_CYLINDER equ 76
IN_RETRACE    equ 0x20
QUIET_FRAMES  equ 28

    push cs
    pop es
    sti
again:
    mov cl, 1
    call read_at
    mov cl, 0
    call read_at
    mov cl, LAST_CYLINDER
    call read_at
    mov cl, 0
    call read_at
    jmp again

; Reads sector 1 of cylinder CL, head 0, and waits.
read_at:
    mov ax, 0x5600 | FIRST_DRIVE        ; seek, and read in MFM
    mov bx, 1024
    mov ch, SIZE_1024
    mov dx, 1
    mov bp, BUFFER
    int 0x1B
    mov cx, QUIET_FRAMES
.frame:
    in al, 0x60
    test al, IN_RETRACE
    jz .frame
.retrace:
    in al, 0x60
    test al, IN_RETRACE
    jnz .retrace
    loop .frame
    ret
