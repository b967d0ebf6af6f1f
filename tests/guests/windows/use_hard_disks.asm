; A boot sector that writes the last sector of the first hard disk and formats the whole first SCSI disk,
; then switches the machine off. A disk that is not there answers with an error, and is passed over. A SCSI
; disk that fails the format, or whose first sector does not read back with the fill byte, stops the machine
; instead.
%include "tests/guests/guest.inc"
cpu 8086

HARD_DISK    equ 0x80  ; addressed by cylinder, head and sector
SCSI_DISK    equ 0x20  ; addressed by sector number
SENSE        equ 0x84  ; gives the geometry
WRITE        equ 0x05
READ         equ 0x06
FORMAT_WHOLE equ 0x8D
NOT_READY    equ 0x60
FILL         equ 0xE5
BUFFER       equ 0x1000

    push cs
    pop es
    sti
    mov ax, SENSE << 8 | HARD_DISK  ; BX = sector size, CX = cylinders, DH = heads, DL = sectors
    int 0x1B
    jc scsi
    dec cx
    dec dh
    dec dl
    mov ax, WRITE << 8 | HARD_DISK
    mov bp, BUFFER
    int 0x1B

scsi:
    mov ax, FORMAT_WHOLE << 8 | SCSI_DISK
    int 0x1B
    jnc formatted
    cmp ah, NOT_READY
    je done
    jmp stop
formatted:
    mov ax, READ << 8 | SCSI_DISK
    mov bx, 256
    xor cx, cx
    xor dx, dx
    mov bp, BUFFER
    int 0x1B
    jc stop
    cmp byte [es:BUFFER + 255], FILL
    jne stop
done:
    finish

stop:
    cli
    hlt
    jmp stop
