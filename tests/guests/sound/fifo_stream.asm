; Plays 441 Hz on the left through the -86's FIFO at the rate it has after reset, refilling it whenever it
; interrupts. Counts the refills in BX.
%include "tests/guests/sound/sound.inc"

HALF_WAVE equ 50  ; samples
REFILL equ 20     ; waves

    xor bx, bx
    outb 0xA466, 0xA0  ; full volume
    outb 0xA46A, 0x62  ; 8 bits, left
    outb 0xA468, 0x30
    outb 0xA46A, 7     ; interrupt at 1024 bytes
    call refill
    outb 0xA468, 0xB0
    take_irq_12 low_level
    idle

low_level:
    inc bx
    call refill
    outb 0xA468, 0xA0, 0xB0
    end_of_interrupt
    iret

refill:
    mov dx, 0xA46C
    mov al, 0x40
    mov si, 2 * REFILL
.half_wave:
    mov cx, HALF_WAVE
.sample:
    out dx, al
    loop .sample
    neg al
    dec si
    jnz .half_wave
    ret
