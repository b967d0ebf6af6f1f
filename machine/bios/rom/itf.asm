; The initial test firmware (ITF), at F800:0000 in the second ROM bank. It says what machine this is, checks
; the memory and hands over to the BIOS; while HELP is held it offers the set-up screens first.
;
; The BIOS is switched out meanwhile, so there is no INT and interrupts stay off. The vectors and the work
; area, which the power-on service has filled, are read but never written.
;
; Throughout, DS is 0, ES:DI is the place on the text screen and CS:SI a text.
%include "machine/bios/rom/machine.inc"

TEXT_GDC_STATUS equ 0x60
IN_RETRACE      equ 0x20
ROM_BANK_PORT   equ 0x043D
BIOS_BANK       equ 0x12
COMMAND_PORT    equ 0x07EF

CYAN   equ 0xA1
YELLOW equ 0xC1
RED    equ 0x41

KEY_HELP equ 0x3F

TITLE_FRAMES equ 24  ; how long the results stay on the screen

STACK_TOP equ 0x0800

absolute 0x0600
colour:       resb 1
help_pressed: resb 1
dip_choices:  resb 16
section .text

; locate ROW, COLUMN
%macro locate 2
    mov di, %1 * TEXT_ROW + %2 * 2
%endmacro

; say TEXT, or say TEXT, COLOUR
%macro say 1-2
  %if %0 == 2
    mov byte [colour], %2
  %endif
    mov si, %1
    call print
%endmacro

; ---- One entry for each model

    jmp short vx_entry
    dw revision

    fixed 0x0004
    mov dl, 1
    jmp short start

    fixed 0x0008
    mov dl, 2
    jmp short start

vx_entry:
    mov dl, 0

start:
    cli
    cld
    xor ax, ax
    mov ds, ax
    mov ss, ax
    mov sp, STACK_TOP
    mov [help_pressed], al
    push TEXT_SEGMENT
    pop es

    call show_titles
    call check_main_memory
    call check_extended_memory
    mov cx, TITLE_FRAMES
.linger:
    call next_frame
    loop .linger
    cmp byte [help_pressed], 0
    jne set_up

; The bank cannot be switched from inside it, so the last two instructions lie in the work area.
hand_over:
    outb SYSTEM_PORT_BIT, SET_SHUT0, CLEAR_SHUT1
    mov al, BIOS_BANK
    mov dx, ROM_BANK_PORT
    jmp 0:BANK_SWITCHER

; ---- What machine this is. DL is the model.

show_titles:
    locate 1, 2
    say series_text, CYAN
    locate 2, 2
    say firmware_text, WHITE
    mov bl, dl
    mov bh, 0
    shl bx, 1
    say [cs:model_names + bx]
    locate 3, 2
    say revision

    locate 5, 2
    say processor_text
    mov si, v30_text
    test byte [SYSTEM_KIND], SYSTEM_V30
    jnz .named
    mov si, i286_text
    test byte [PROCESSOR_KIND], PROCESSOR_32_BIT
    jz .named
    mov si, i486_text
.named:
    call print

    locate 6, 2
    say clock_text
    mov si, clock_command
    call send_command
.answer:
    in al, dx
    test al, al
    jz .answered
    call put_character
    jmp .answer
.answered:
    locate 23, 2
    say help_text, CYAN
    mov byte [colour], WHITE
    ret

; ---- Memory, in blocks of 128 KB

BLOCK_KB         equ 128
MOST_MAIN_BLOCKS equ 5
EMS_SEGMENT      equ 0xC000
EMS_PAGE_PORT    equ 0x08E1
EMS_BANK_PORT    equ 0x08E9
EMS_PAGE_STEP    equ 4   ; the page register counts in 4 KB; a window is 16 KB
EMS_LAST_BANK    equ 15
AMOUNT_COLUMN    equ 15

check_main_memory:
    locate 8, 2
    say main_ram_text
    mov bl, [SYSTEM_KIND]
    and bx, SYSTEM_RAM_BLOCKS
    inc bx
    cmp bx, MOST_MAIN_BLOCKS
    jbe .counted
    mov bl, MOST_MAIN_BLOCKS
.counted:
    xor bp, bp  ; kilobytes
    xor dx, dx  ; the segment
.block:
    mov cx, BLOCK_KB / 4
    call check_pages
    locate 8, (2 + AMOUNT_COLUMN)
    jne memory_failed
    add bp, BLOCK_KB
    call show_amount
    call next_frame
    dec bx
    jnz .block
    ret

; Real mode reaches extended memory through an EMS window. That covers 15 MB; the rest is only counted.
check_extended_memory:
    mov al, [EXTENDED_128K]
    shr al, 3
    add al, [EXTENDED_HIGH_MB]
    jz .done
    mov bh, al  ; megabytes in all
    mov bl, 0
    xor bp, bp
    locate 9, 2
    say extended_ram_text
.megabyte:
    inc bl
    locate 9, (2 + AMOUNT_COLUMN)
    cmp bl, EMS_LAST_BANK
    ja .passed
    mov al, bl
    call check_bank
    jne memory_failed
    call next_frame
.passed:
    add bp, 1024
    call show_amount
    cmp bl, bh
    jb .megabyte
.done:
    ret

; Sets ZF when megabyte AL is good.
check_bank:
    mov dx, EMS_BANK_PORT
    out dx, al
    mov al, 0
.window:
    mov dx, EMS_PAGE_PORT
    out dx, al
    mov dx, EMS_SEGMENT
    mov cx, EMS_PAGE_STEP
    call check_pages
    jne .put_back
    add al, EMS_PAGE_STEP
    jnz .window
.put_back:
    mov al, 0
    mov dx, EMS_BANK_PORT
    out dx, al
    mov dx, EMS_PAGE_PORT
    out dx, al
    ret

; Inverts and restores the last word of CX pages of 4 KB from segment DX on. Sets ZF when they all followed.
check_pages:
    push ds
    push ax
.page:
    mov ds, dx
    add dx, 0x100
    mov ax, [0x0FFE]
    not word [0x0FFE]
    xor ax, [0x0FFE]
    not word [0x0FFE]
    inc ax
    loopz .page
    pop ax
    pop ds
    ret

; The machine starts all the same: what was counted so far stays on the screen.
memory_failed:
    add di, 8 * 2
    say failed_text, RED
    mov byte [colour], WHITE
    ret

; Prints BP as the kilobytes that have passed, five digits wide.
show_amount:
    pusha
    mov ax, bp
    mov bx, 10
    mov cx, 5
.divide:
    mov dx, ' '
    test ax, ax
    jz .blank
    xor dx, dx
    div bx
    add dl, '0'
.blank:
    push dx
    loop .divide
    mov cl, 5
.digit:
    pop ax
    call put_character
    loop .digit
    say passed_text
    popa
    ret

; ---- Screen, keyboard and command port

; Prints a text and leaves SI behind it.
print:
    cs lodsb
    test al, al
    jz .done
    call put_character
    jmp print
.done:
    ret

put_character:
    mov ah, [colour]
    mov [es:di + TEXT_ATTRIBUTES], ah
    mov ah, 0
    stosw
    ret

clear_screen:
    mov byte [colour], WHITE
    xor di, di
.cell:
    mov al, ' '
    call put_character
    cmp di, 25 * TEXT_ROW
    jb .cell
    ret

; Waits for the next retrace and watches the keyboard, which repeats the keys that are held after its reset.
next_frame:
    mov ah, 0
    call .await
    mov ah, IN_RETRACE
.await:
    call poll_key
    jz .no_help
    cmp al, KEY_HELP
    jne .no_help
    mov [help_pressed], al
.no_help:
    in al, TEXT_GDC_STATUS
    and al, IN_RETRACE
    cmp al, ah
    jne .await
    ret

; Clears ZF and gives the scan code in AL when there is one.
poll_key:
    in al, KEYBOARD_CONTROL
    test al, KEYBOARD_READY
    jz .none
    in al, KEYBOARD_DATA
.none:
    ret

; Writes a text to the emulator's command port, and leaves DX at the port.
send_command:
    mov dx, COMMAND_PORT
.character:
    cs lodsb
    test al, al
    jz .done
    out dx, al
    jmp .character
.done:
    ret

%include "machine/bios/rom/itf_set_up.inc"

; ---- Texts

series_text:       db "NEC PC-9800 SERIES Emulator", 0
firmware_text:     db "Initial Test Firmware  ", 0
model_names:       dw .vx, .epson, .vm
.vx:               db "(VX)", 0
.epson:            db "(EPSON)", 0
.vm:               db "(VM)", 0
processor_text:    db "Processor  is  ", 0
v30_text:          db "V30", 0
i286_text:         db "80286", 0
i486_text:         db "i486SX", 0
clock_text:        db "CPU Clock  is  ", 0
main_ram_text:     db "RAM check    : ", 0
extended_ram_text: db "Extended RAM : ", 0
passed_text:       db "KB Ok", 0
failed_text:       db "Error", 0
help_text:         db "Hold HELP for the set-up screens", 0
clock_command:     db "clock", 0

; These 39 bytes are also copied into the built-in BIOS, to F538Eh.
revision:
    db "ROM BIOS Revision 1.00  (Veskamorenta)", 0
    fixed revision - $$ + 39

    fixed 9264
