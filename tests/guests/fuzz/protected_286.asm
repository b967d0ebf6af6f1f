%include "tests/guests/guest.inc"
%include "tests/guests/fuzz/launcher.inc"

ORIGIN equ GUEST_SEGMENT * 16

%macro descriptor 2                     ; base, access
    dw 0xFFFF
    dd (%1) | %2 << 24
    dw 0
%endmacro

    out 0xF2, al                        ; open A20
    set_vector 0, step_over
    set_vector 6, step_over
    edit_tables gdt, gdt.end
    lgdt [gdtr]
    mov ax, 1
    lmsw ax
    jmp 0x08:protected
protected:
    mov ax, 0x10
    mov ds, ax
    mov ss, ax
    push 0x18
    pop es
    launch_16_bits

gdtr:
    dw gdt.end - gdt - 1
    dd ORIGIN + gdt
gdt:
    dq 0
    descriptor ORIGIN, 0x9B
    descriptor ORIGIN, 0x93
    descriptor 0xFFFFF0, 0x93
    descriptor 0x1F8000, 0x93
    descriptor ORIGIN + (gdt - $$), 0x82  ; the same table as an LDT
.end:
