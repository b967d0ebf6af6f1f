; A bootable 1.2 MB floppy image (77 cylinders, 2 heads, 8 sectors of 1,024 bytes) around the guest program
; that -DPROGRAM names. The first track holds this loader and the program follows from the second on. It is
; started as guest.inc promises, but on a machine whose BIOS has run.
%include "tests/guests/guest.inc"

SECTOR_SIZE    equ 1024
SIZE_CODE      equ 3
TRACK_SIZE     equ 8 * SECTOR_SIZE
DISK_SIZE      equ 77 * 2 * TRACK_SIZE
LOADER_SEGMENT equ GUEST_SEGMENT - SECTOR_SIZE / 16
BOOT_DEVICE    equ 0x0584
SEEK_AND_READ  equ 0x56

    ; The boot sector lies where the program is to go, so it moves down first.
    cld
    push cs
    pop ds
    push LOADER_SEGMENT
    pop es
    xor si, si
    xor di, di
    mov cx, SECTOR_SIZE
    rep movsb
    jmp LOADER_SEGMENT:load

load:
    mov ds, cx
    mov di, GUEST_SEGMENT
    mov si, 1  ; the track
.track:
    mov es, di
    xor bp, bp
    mov bx, TRACK_SIZE
    mov cx, si
    mov dx, 1
    shr cx, 1
    adc dh, 0
    mov ch, SIZE_CODE
    mov al, [BOOT_DEVICE]
    mov ah, SEEK_AND_READ
    int 0x1B
.unreadable:
    jc .unreadable
    add di, TRACK_SIZE / 16
    inc si
    cmp si, (program_end - $$ + TRACK_SIZE - 1) / TRACK_SIZE
    jb .track

    cli
    mov ax, GUEST_SEGMENT
    mov ds, ax
    mov es, ax
    mov ss, ax
    mov sp, 0xFFFE
    jmp GUEST_SEGMENT:0

    times TRACK_SIZE - ($ - $$) db 0
    incbin PROGRAM
program_end:
    times DISK_SIZE - ($ - $$) db 0
