; A boot sector that shows what it sees on the graphics screen, for tests that can only look at the window.
;
; The corners hold squares of 16 pixels: blue and red above, green and white below. From (64, 64) down, every
; fourth line shows one of the words at `readings` as sixteen cells of 8 pixels, blue for a 1.
; The B key starts a beep of 1 kHz, and the Q key switches the machine off.
%include "tests/guests/guest.inc"
cpu 8086

PLANE_BLUE   equ 0xA800
PLANE_RED    equ 0xB000
PLANE_GREEN  equ 0xB800
LINE         equ 80
TOP_LEFT     equ 0
TOP_RIGHT    equ LINE - 2
BOTTOM_LEFT  equ 384 * LINE
BOTTOM_RIGHT equ BOTTOM_LEFT + TOP_RIGHT
FIRST_CELL   equ 64 * LINE + 8
KEY_LOG_SIZE equ 32
KEY_B        equ 0x2D
KEY_Q        equ 0x10
BEEP_COUNT   equ 2458           ; of 2.4576 MHz
IN_RETRACE   equ 0x20

%macro square 2
    mov ax, %1
    mov di, %2
    call draw_square
%endmacro

    cld
    mov ax, cs
    mov ds, ax
    mov ah, 0x0D                ; text off
    int 0x18
    mov ah, 0x42                ; 640 x 400 in colour
    mov ch, 0xC0
    int 0x18
    mov ah, 0x40                ; graphics on
    int 0x18
    cli

    square PLANE_BLUE, TOP_LEFT
    square PLANE_RED, TOP_RIGHT
    square PLANE_GREEN, BOTTOM_LEFT
    square PLANE_RED, BOTTOM_RIGHT
    square PLANE_GREEN, BOTTOM_RIGHT
    square PLANE_BLUE, BOTTOM_RIGHT

each_frame:
    call read_keyboard
    in al, 0x60
    test al, IN_RETRACE
    jz each_frame
    inc word [frames]
    call read_mouse
    call show_readings
.retrace:
    in al, 0x60
    test al, IN_RETRACE
    jnz .retrace
    jmp each_frame

; At AX:DI. Leaves ES on that plane.
draw_square:
    mov es, ax
    mov cx, 16
.line:
    mov word [es:di], 0xFFFF
    add di, LINE
    loop .line
    ret

read_keyboard:
    in al, 0x43
    test al, 0x02
    jz .done
    in al, 0x41
    mov bx, [key_count]
    cmp bx, KEY_LOG_SIZE
    jae .act
    inc word [key_count]
    shl bx, 1
    mov [key_log + bx], al
.act:
    cmp al, KEY_Q
    je .switch_off
    cmp al, KEY_B
    jne .done
    outb 0x77, 0x76
    outb 0x73, BEEP_COUNT & 0xFF, BEEP_COUNT >> 8
    outb 0x37, 0x06
.done:
    ret
.switch_off:
    finish

read_mouse:
    outb 0x7FDD, 0x10
    mov bl, 0x90                ; latch, and select X
    call read_mouse_counter
    add [mouse_x], ax
    mov bl, 0xD0
    call read_mouse_counter
    add [mouse_y], ax
    in al, dx
    and al, 0xA0
    mov [mouse_buttons], al
    ret

; The counter that BL selects, into AX. Leaves DX on port A.
read_mouse_counter:
    call .half
    mov bh, al
    or bl, 0x20
    call .half
    mov cl, 4
    shl al, cl
    or al, bh
    cbw
    ret
.half:
    outb 0x7FDD, bl
    mov dx, 0x7FD9
    in al, dx
    and al, 0x0F
    ret

show_readings:
    mov si, readings
    mov di, FIRST_CELL
.word:
    mov bx, [si]
    mov cx, 16
.cell:
    shl bx, 1
    sbb al, al
    stosb
    loop .cell
    add di, 4 * LINE - 16
    add si, 2
    cmp si, readings_end
    jb .word
    ret

readings:
signature:      dw 0xA55A
frames:         dw 0
mouse_x:        dw 0
mouse_y:        dw 0
mouse_buttons:  dw 0
key_count:      dw 0
key_log:        times KEY_LOG_SIZE dw 0
readings_end:
