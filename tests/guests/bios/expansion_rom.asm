; An expansion ROM. Each entry appends its number and BL to a list at 0:0600h, and ruins the registers.
%include "tests/guests/guest.inc"

LIST_LENGTH equ 0x05FE
LIST        equ 0x0600

    times 0x09 db 0
    db 0x55, 0xAA, 0
    jmp near probe
    jmp near install
    jmp near start

probe:
    mov byte [bx], 0x40  ; call the other entries too
    mov al, 1
    jmp note
install:
    mov al, 2
    jmp note
start:
    mov al, 3
note:
    mov ah, bl
    mov di, [LIST_LENGTH]
    mov [LIST + di], ax
    add word [LIST_LENGTH], 2
    xor bx, bx
    xor si, si
    push cs
    pop ds
    retf
