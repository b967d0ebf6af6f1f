; In every frame, colour 0 is blue for 200 lines and red from there on. Lines are counted at the status port.
%include "tests/guests/guest.inc"

RETRACE    equ 0x20
HORIZONTAL equ 0x40

; await_edge BIT: waits for a status bit to come and go.
%macro await_edge 1
%%clear:
    in al, 0x60
    test al, %1
    jz %%clear
%%set:
    in al, 0x60
    test al, %1
    jnz %%set
%endmacro

    outb 0x6A, 0x01
    outb 0xA8, 0
frame:
    in al, 0x60
    test al, RETRACE
    jz frame
    outb 0xAC, 0
    outb 0xAE, 15
    await_edge RETRACE
    mov cx, 200
line:
    await_edge HORIZONTAL
    loop line
    outb 0xAC, 15
    outb 0xAE, 0
    jmp frame
