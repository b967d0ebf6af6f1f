; Draws with the graphics library as a BASIC program would: a line, a box, a filled box, a circle, a copy of
; the filled box and a kanji. BP collects the results, so it is 0 when every call succeeded.
%include "tests/guests/guest.inc"

LIBRARY equ 0xF990
BITMAP  equ 0x4000

; lio INTERRUPT, PARAMETERS
%macro lio 2
    mov bx, %2
    int %1
    mov al, 0
    or bp, ax
%endmacro

    ; The library's ROM starts with the count of its entries and a table of their interrupts and offsets.
    push ds
    push LIBRARY
    pop ds
    push 0
    pop es
    mov cx, [0]
    mov si, 4
install:
    lodsw
    imul di, ax, 4
    movsw
    mov [es:di], ds
    loop install
    pop ds

    xor bp, bp
    lio 0xA0, 0
    lio 0xA1, screen
    lio 0xA7, line
    lio 0xA7, box
    lio 0xA7, filled_box
    lio 0xA8, circle
    lio 0xAB, get
    lio 0xAC, put
    lio 0xAD, kanji
    finish

    ; The library keeps its records in the first 4.2 KB. Being this far on, the parameters also need a loader
    ; that reads more than one track.
    times 0x2100 - ($ - $$) db 0

screen:     db 3, 0, 0, 1
line:       dw 0, 0, 399, 399
            db 6, 0, 0
box:        dw 300, 20, 620, 180
            db 5, 1, 0
filled_box: dw 323, 40, 362, 69
            db 7, 2, 1, 2
circle:     dw 150, 290, 80, 80
            db 4
get:        dw 323, 40, 362, 69, BITMAP, GUEST_SEGMENT, 4 + 5 * 30 * 3
put:        dw 501, 300, BITMAP, GUEST_SEGMENT, 4 + 5 * 30 * 3
            db 0, 0
kanji:      dw 450, 92, 0x3441
            db 0, 1, 7, 1
