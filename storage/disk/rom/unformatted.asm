; The boot program of a new hard-disk image: says that the disk is not formatted, and halts.
%include "machine/bios/rom/machine.inc"

CRT_BIOS equ 0x18

    jmp short start
    nop
    nop
    db "IPL1", 0, 0, 0, 0x1E

start:
    mov ax, 0x0A04  ; 80 columns by 25 rows
    int CRT_BIOS
    mov ah, 0x16    ; fill the screen
    mov dx, 0xE120  ; with white spaces
    int CRT_BIOS
    cli
    cld
    mov ax, TEXT_SEGMENT
    mov es, ax
    mov si, message
    xor di, di
    call show_line
    mov di, TEXT_ROW
    call show_line
.stopped:
    hlt
    jmp .stopped

; Copies the characters at CS:SI, up to a zero, to ES:DI. Each takes two cells.
show_line:
    cs lodsw
    test ax, ax
    jz .done
    stosw
    inc di
    inc di
    jmp show_line
.done:
    ret

message:
    ; "This hard-disk image is not formatted."
    jis 0x2433, 0x244E, 0x254F, 0x213C, 0x2549, 0x2547, 0x2523, 0x2539, 0x252F  ; このハードディスク
    jis 0x2524, 0x2561, 0x213C, 0x2538, 0x244F                                  ; イメージは
    jis 0x2555, 0x2529, 0x213C, 0x255E, 0x2543, 0x2548                          ; フォーマット
    jis 0x2435, 0x246C, 0x2446, 0x2424, 0x245E, 0x243B, 0x2473, 0x2125          ; されていません．
    dw 0
    ; "Insert a disk image, then reset."
    jis 0x2547, 0x2523, 0x2539, 0x252F, 0x2524, 0x2561, 0x213C, 0x2538, 0x2472  ; ディスクイメージを
    jis 0x415E, 0x467E, 0x3865, 0x2124, 0x256A, 0x253B, 0x2543, 0x2548          ; 挿入後，リセット
    jis 0x2437, 0x2446, 0x323C, 0x2435, 0x2424, 0x2125                          ; して下さい．
    dw 0
