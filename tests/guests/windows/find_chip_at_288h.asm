; A boot sector that switches the machine off if there is a sound chip at port 288h.
%include "tests/guests/guest.inc"

TONE_A equ 0
PROBE  equ 0x5A

    outb 0x288, TONE_A
    outb 0x28A, PROBE
    in al, dx
    cmp al, PROBE
    jne $
    finish
