; Writes "LA" at 120000h through a base set by LOADALL, and "PM" behind it through a descriptor.
%include "tests/guests/guest.inc"

TARGET equ 0x120000
CODE   equ GUEST_SEGMENT * 16

%macro cache 1                          ; a base, as LOADALL takes it
    dd %1 | 0x93000000
    dw 0xFFFF
%endmacro

%macro descriptor 1
    dw 0xFFFF
    dd %1 | 0x93000000
    dw 0
%endmacro

    out 0xF2, al                        ; open A20
    push 0x0080
    pop es
    xor di, di
    mov si, machine_state
    mov cx, machine_state.end - machine_state
    rep movsb
    db 0x0F, 0x05                       ; LOADALL
loaded:
    stosw

    lgdt [gdt_register]
    smsw ax
    or al, 1
    lmsw ax
    jmp 0x08:protected
protected:
    push 0x10
    pop ds
    mov word [2], 'PM'
    finish

machine_state:
    times 11 dw 0                       ; with the machine status word
    dw 0, 0x0002, loaded, 0             ; TR, FLAGS, IP, LDTR
    times 3 dw GUEST_SEGMENT            ; DS, SS, CS
    dw 0                                ; ES
    dw 0, 0, 0, 0xFFFE, 0, 0, 0, 'LA'   ; DI, SI, BP, SP, BX, DX, CX, AX
    cache TARGET
    cache CODE
    cache CODE
    cache CODE
    times 12 dw 0                       ; GDT, LDT, IDT, TSS
.end:

gdt_register:
    dw 3 * 8 - 1
    dd CODE + gdt - $$
gdt:
    dq 0
    descriptor CODE
    descriptor TARGET
