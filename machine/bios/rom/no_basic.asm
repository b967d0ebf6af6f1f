; Stands at E800:0000 in place of ROM BASIC when there is no "bios.rom". The first entry is where a machine
; with nothing to boot ends up; the second is where programs start BASIC. Each shows a message and stops.
%include "machine/bios/rom/machine.inc"

CRT_SET_MODE   equ 0x0A
CRT_TEXT_ON    equ 0x0C
CRT_CLEAR_TEXT equ 0x16
MODE_80_BY_25  equ 0x04

    jmp short no_disk

    fixed 0x0002
    mov si, no_basic_message
    jmp short show

no_disk:
    mov si, no_disk_message
show:
    mov ax, CRT_SET_MODE << 8 | MODE_80_BY_25
    int 0x18
    mov ah, CRT_TEXT_ON
    int 0x18
    mov ah, CRT_CLEAR_TEXT
    mov dx, WHITE << 8 | ' '
    int 0x18

    cli
    cld
    mov ax, TEXT_SEGMENT
    mov es, ax
    cs lodsw
    mov di, ax
.character:
    cs lodsw
    test ax, ax
    jz .stop
    stosw
    test ah, ah
    jz .character
    inc di  ; a double-byte character covers the next cell too
    inc di
    jmp .character
.stop:
    hlt
    jmp .stop

; A message is its place in text memory, its characters, and 0.
    fixed NO_DISK_MESSAGE
no_disk_message:
    dw NO_DISK_POSITION
    jis 0x2537, 0x2539, 0x2546, 0x2560                          ; システム
    jis 0x2547, 0x2523, 0x2539, 0x252F, 0x2472                  ; ディスクを
    jis 0x253B, 0x2543, 0x2548                                  ; セット
    jis 0x2437, 0x2446, 0x242F, 0x2440, 0x2435, 0x2424          ; してください
    dw 0

    fixed 0x005F
no_basic_message:
    dw 0x07AE
    dw __?utf16?__("BASIC")
    jis 0x244E, 0x352F, 0x4630, 0x244B, 0x244F                  ; の起動には
    dw __?utf16?__(" BIOS.ROM")
    jis 0x242C, 0x492C, 0x4D57, 0x2447, 0x2439                  ; が必要です
    dw 0

    fixed 147
