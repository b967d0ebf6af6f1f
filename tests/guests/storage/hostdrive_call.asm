; Passes the registers at 0000:0800h to the host drive as its driver would, and leaves in AH the flags that
; come back.
%include "tests/guests/guest.inc"

    xor bx, bx
    mov ss, bx
    mov sp, 0x0800
    mov bp, sp
    cmp bx, 1  ; CF set, which gives permission, and ZF clear
    outb 0x7EF, 'i', 'n', 't', 'r', '_', 'h', 'o', 's', 't', 'd', 'r', 'v'
    lahf
    finish
