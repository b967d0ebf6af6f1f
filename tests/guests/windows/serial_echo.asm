; A boot sector that says "!" on the RS-232C port at 9600 bits a second, and then echoes all that it receives.
%include "tests/guests/guest.inc"

SERIAL_DATA    equ 0x30
SERIAL_CONTROL equ 0x32

    cli
    set_vector 0x0C, received
    outb 0x02, 0xEF                                 ; IRQ 4 alone
    outb SERIAL_CONTROL, 0, 0, 0, 0x40, 0x4E, 0x37  ; reset, 8 bits without parity, go
    outb 0x37, 0x01, 0x04                           ; interrupt on receiving, not on sending
    outb 0x77, 0xB6                                 ; counter 2 is the bit clock
    outb 0x75, 16, 0
    outb SERIAL_DATA, '!'
    sti
idle:
    hlt
    jmp idle

received:
    in al, SERIAL_DATA
    out SERIAL_DATA, al
    outb 0x00, 0x20
    iret
