; Shows the cursor and waits in the BIOS for a key, as a DOS prompt does.
%include "tests/guests/guest.inc"

    sti
    mov ah, 0x0C  ; text on
    int 0x18
    mov ah, 0x11  ; cursor on
    int 0x18
    mov ah, 0x00  ; read a key
    int 0x18
    finish
