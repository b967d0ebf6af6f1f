; A boot sector that waits for a disk in the second drive, formats its first track, and switches the machine
; off when a sector reads back with the fill byte.
%include "tests/guests/guest.inc"
cpu 8086

SECOND_DRIVE equ 0x91
SIZE_1024    equ 3
FILL         equ 0xE5
BUFFER       equ 0x1000

    push cs
    pop es
    sti
try_again:
    mov ax, 0x5D00 | SECOND_DRIVE       ; seek, and format in MFM
    mov bx, ids_end - ids
    mov cx, SIZE_1024 << 8
    mov dx, FILL
    mov bp, ids
    int 0x1B
    jc try_again

    mov ax, 0x5600 | SECOND_DRIVE       ; seek, and read in MFM
    mov bx, 1024
    mov dx, 2
    mov bp, BUFFER
    int 0x1B
    jc try_again
    cmp byte [es:BUFFER + 1023], FILL
    jne try_again
    finish

ids:
    db 0, 0, 1, SIZE_1024
    db 0, 0, 2, SIZE_1024
ids_end:
