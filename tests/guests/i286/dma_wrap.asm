; Lets DMA channel 1 write four bytes from 1FFFEh upward, and waits for the terminal count.
%include "tests/guests/guest.inc"

    mov sp, 0x8000
    outb 0x19, 0
    outb 0x17, 0x45                     ; single transfers to memory
    outb 0x05, 0xFE, 0xFF
    outb 0x21, 0x01
    outb 0x07, 3, 0
    outb 0x15, 0x01
.wait:
    in al, 0x11
    test al, 0x02
    jz .wait
    finish
