; Plays a track in the MPU-98II's intelligent mode, as a music driver does: the interrupt routine answers each
; request with the next event. At the default tempo 200 ticks are a second.
%include "tests/guests/guest.inc"

MPU_DATA    equ 0xE0D0
MPU_COMMAND equ 0xE0D2
BUSY        equ 0x40
IRQ         equ 6

    set_vector (8 + IRQ), interrupt
    outb 0x02, ~(1 << IRQ) & 0xFF   ; mask every other line
    mov ah, 0xEC                    ; active tracks
    call command
    mov ah, 0x01
    call send
    mov ah, 0x0A                    ; start
    call command
    sti
.playing:
    hlt
    cmp byte [ended], 0
    je .playing
    finish

interrupt:
    mov dx, MPU_DATA
    in al, dx
    cmp al, 0xFC
    jne .not_end
    inc byte [ended]
.not_end:
    cmp al, 0xF0
    jne .done
    mov si, [next_event]
    lodsb
    cbw
    mov cx, ax
.byte:
    mov ah, [si]
    inc si
    call send
    loop .byte
    mov [next_event], si
.done:
    outb 0x00, 0x20
    iret

; These write AH once the board is ready.
command:
    call wait_ready
    out dx, al
    ret

send:
    call wait_ready
    mov dx, MPU_DATA
    out dx, al
    ret

wait_ready:
    mov dx, MPU_COMMAND
    in al, dx
    test al, BUSY
    jnz wait_ready
    mov al, ah
    ret

ended:      db 0
next_event: dw track
track:                              ; the count of bytes, the ticks to wait, the message
    db 4, 40, 0x90, 69, 127
    db 4, 60, 0xE0, 0x00, 0x00      ; bent down two semitones
    db 4, 60, 0x80, 69, 0
    db 2, 20, 0xFC
