; Keeps the display, the disks, the timers and whichever sound board is fitted at work, for ever. All that it
; reads, and the time of every interrupt, is stirred into one word, and that word decides what is drawn and
; read next: the least difference between two runs grows until it fills memory and the picture.
%include "tests/guests/sound/sound.inc"

BUFFER_SEGMENT equ 0x3000
TRACK_SIZE     equ 8 * 1024
IRQ_RETRACE    equ 2
IRQ_SERIAL     equ 4
IRQ_MIDI       equ 6
IRQ_FLOPPY     equ 11
IRQ_SOUND      equ 12
IRQ_MOUSE      equ 13  ; and the AMD-98's timer

; stir_port PORT...: reads the ports into the hash. Changes AX and DX.
%macro stir_port 1-*
  %rep %0
    mov dx, %1
    in al, dx
    call stir
    %rotate 1
  %endrep
%endmacro

; floppy BYTE...: sends a command to the floppy controller.
%macro floppy 1-*
  %rep %0
    mov al, %1
    out 0x92, al
    %rotate 1
  %endrep
%endmacro

    jmp near start
    align 4
interrupt_counts: times 16 dw 0
hash:             dw 1
cylinder:         db 0

start:
    cld
%assign irq 0
%rep 16
    set_vector (8 + irq), entry_%[irq]
  %assign irq irq + 1
%endrep
    call start_display
    call start_timers
    call start_sound
    outb 0x94, 0x10
    outb 0x02, 0x2A  ; timer, retrace, serial, MIDI and the slave
    outb 0x0A, 0xC7  ; floppy, sound and mouse
    sti
forever:
    call read_floppy
    call read_hard_disk
    jmp forever

stir:
    rol word [hash], 3
    add [hash], ax
    ret

; ---- Interrupts

%assign irq 0
%rep 16
entry_%[irq]:
    pusha
    mov bx, 2 * irq
    jmp interrupt
  %assign irq irq + 1
%endrep

interrupt:
    push ds
    push cs
    pop ds
    inc word [interrupt_counts + bx]
    in ax, 0x5C
    call stir
    shr bx, 1
    cmp bl, IRQ_RETRACE
    jne .not_retrace
    call change_display
.not_retrace:
    cmp bl, IRQ_SERIAL
    jne .not_serial
    outb 0x37, 0x05  ; asks for another transmit interrupt
.not_serial:
    cmp bl, IRQ_MIDI
    jne .not_midi
    stir_port 0xE0D0
.not_midi:
    cmp bl, IRQ_SOUND
    jne .not_sound
    call feed_sound
.not_sound:
    end_of_interrupt
    pop ds
    popa
    iret

start_timers:
    outb 0x77, 0x36, 0x76, 0xB6
    outb 0x71, 0x39, 0x30
    outb 0x73, 0xCD, 0x04
    outb 0x75, 0x51, 0x00
    outb 0x37, 0x06, 0x05  ; the beep, and serial transmit interrupts
    outb 0x7FDD, 0x00
    outb 0xE0D2, 0x95      ; the MIDI board's clock
    ret

; ---- Display

start_display:
    mov ah, 0x42
    mov ch, 0xC0
    int 0x18
    mov ah, 0x40
    int 0x18
    mov ah, 0x11  ; the blinking cursor
    int 0x18
    outb 0x6A, 0x01
change_display:
    outb 0x64, 0
    outb 0xA8, [hash]
    outb 0xAA, [hash + 1]
    outb 0xA4, [hash]
    outb 0xA6, [hash + 1]
    ret

; A character, a word through the charger and a line by the GDC.
draw:
    mov bx, [hash]
    push 0xA000
    pop es
    mov di, bx
    and di, 0x07FE
    mov [es:di], bl
    mov [es:di + 0x2000], bh

    outb 0x7C, 0xC0
    outb 0x7E, bl, bh, [cylinder], bl
    push 0xA800
    pop es
    mov di, bx
    shr di, 1
    mov [es:di], bx
    outb 0x7C, 0

    stir_port 0xA0, 0x60, 0x71, 0x71
    in al, 0xA0
    test al, 0x08  ; still drawing
    jnz .done
    outb 0xA2, 0x78
    outb 0xA0, bl, bh
    outb 0xA2, 0x49
    and bh, 0x1F
    or bh, 0x40
    outb 0xA0, bl, bh, 0
    outb 0xA2, 0x4C
    outb 0xA0, 0x08, 50, 0, 0xE2, 0x3F, 0xB0, 0x3F, 20, 0
    outb 0xA2, 0x21, 0x6C
.done:
    ret

; ---- Disks

; A track of the second drive, by DMA.
read_floppy:
    mov al, [hash]
    and al, 0x3F
    mov [cylinder], al
    mov si, [interrupt_counts + 2 * IRQ_FLOPPY]
    floppy 0x0F, 0x01, [cylinder]
    call await_floppy
    floppy 0x08
    call take_result

    outb 0x19, 0
    outb 0x17, 0x46
    outb 0x09, 0, 0
    outb 0x23, BUFFER_SEGMENT >> 12
    outb 0x0B, (TRACK_SIZE - 1) & 0xFF, (TRACK_SIZE - 1) >> 8
    outb 0x15, 0x02
    mov si, [interrupt_counts + 2 * IRQ_FLOPPY]
    floppy 0x46, 0x01, [cylinder], 0, 1, 3, 8, 0x35, 0xFF
    call await_floppy
    call take_result
    jmp stir_buffer

await_floppy:
    call draw
    cmp si, [interrupt_counts + 2 * IRQ_FLOPPY]
    je await_floppy
    ret

take_result:
    stir_port 0x92
    in al, 0x90
    test al, 0x40
    jnz take_result
    ret

read_hard_disk:
    push BUFFER_SEGMENT
    pop es
    xor bp, bp
    xor dx, dx
    mov cl, [hash]
    mov ch, 0
    mov bx, 512
    mov ax, 0x0600
    int 0x1B
.failed:
    jc .failed
stir_buffer:
    push BUFFER_SEGMENT
    pop es
    mov ax, [es:0]
    add ax, [es:TRACK_SIZE - 2]
    jmp stir

; ---- Sound. Every board's ports are written; those of absent boards lead nowhere.

start_sound:
    outb 0xA460, 0x01
    opn 0x30, 0x01, 0x50, 0x1F, 0xB0, 0x07, 0xA4, 0x24, 0xA0, 0x10, 0x28, 0x10
    opn 0, 0x1C, 7, 0xBE, 8, 15
    opn 0x24, 0x20, 0x26, 200

    outb 0xA46A, 0x62  ; the -86's FIFO
    outb 0xA468, 0x34
    outb 0xA46A, 0

    outb 0xF44, 10     ; the -118's codec
    outb 0xF45, 0x02
    outb 0xF44, 9
    outb 0xF45, 0x05

    outb 0x18C, 0x04   ; ADPCM, over and over: the stop address, the rate, the start
    outb 0x18E, 0x04
    outb 0x18C, 0x0A
    outb 0x18E, 0x40
    outb 0x18C, 0x00
    outb 0x18E, 0xB0

    in al, 0xF0
    test al, al
    jz .no_amd98
    outb 0x7FDD, 0x10  ; the mouse leaves the line to it
    outb 0xDC, 0x34
    outb 0xDE, 0x00, 0x08
.no_amd98:
    mov dx, 0x18E
    in al, dx
    cmp al, 0x80
    jne feed_sound
    outb 0x18E, 0x34   ; the -14's timer
    outb 0x18C, 0x00, 0x10

feed_sound:
    stir_port 0x188, 0x18C, 0xA466, 0xA468, 0xF46
    opn 0x27, 0x3F, 0xA0, [hash]

    mov dx, 0xA466
    in al, dx
    test al, al
    js .fifo_full
    mov dx, 0xA46C
    mov cx, 60
.sample:
    out dx, al
    loop .sample
.fifo_full:
    outb 0xA468, 0xA4, 0xB4

    mov dx, 0xF46
    out dx, al
    outb 0x15, 0x05
    outb 0x17, 0x49
    outb 0x05, 0, 0
    outb 0x07, 0x00, 0x03
    outb 0x15, 0x01
    ret
