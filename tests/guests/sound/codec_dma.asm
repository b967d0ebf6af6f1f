; Plays 400 Hz through the -118's codec in the format it has after reset, 8 bits at 8000 Hz, starting the DMA
; again whenever it ends. Counts the interrupts in BX and gathers the status they found in CL.
%include "tests/guests/sound/sound.inc"

WAVE equ 0x100
%define WAVE_BYTES 800

    xor bx, bx
    xor cx, cx
    take_irq_12 block_ended
    call start_dma
    outb 0xF44, 10
    outb 0xF45, 0x02  ; interrupts
    outb 0xF44, 9
    outb 0xF45, 0x05  ; play by DMA
    idle

block_ended:
    inc bx
    mov dx, 0xF46
    in al, dx
    or cl, al
    out dx, al
    call start_dma
    end_of_interrupt
    iret

start_dma:
    outb 0x15, 0x05  ; mask channel 1
    outb 0x17, 0x49  ; from memory
    outb 0x19, 0
    outb 0x05, WAVE & 0xFF, WAVE >> 8
    outb 0x21, GUEST_SEGMENT >> 12
    outb 0x07, WAVE_BYTES & 0xFF, WAVE_BYTES >> 8
    outb 0x15, 0x01
    ret

    times WAVE - ($ - $$) db 0
%rep WAVE_BYTES / 20
    times 10 db 0xC0
    times 10 db 0x40
%endrep
