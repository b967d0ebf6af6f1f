; Calls from level 3 to level 0 through both kinds of gate, with parameters.
%include "tests/guests/ia32/protected.inc"

WIDE        equ SPARE | 3
NARROW      equ SPARE + 8 | 3
CLOSED      equ SPARE + 16

    set_gate gdt + SPARE, CODE, wide_service, CALL_GATE32 | LEVEL_3, 2
    set_gate gdt + SPARE + 8, CODE, narrow_service, CALL_GATE16 | LEVEL_3, 1
    set_gate gdt + CLOSED, CODE, wide_service, CALL_GATE32
    drop_to_level_3
    mov ax, es
    expect ax, 0                        ; it held a segment of level 0
    mov ax, fs
    expect ax, FLAT

    push dword 0x11111111
    push dword 0x22222222
    call WIDE:0
after_wide:
    expect eax, 0x33333333
    expect esp, USER_STACK

    push word 0x1234
    call NARROW:0
    expect eax, 0x1234
    expect esp, USER_STACK

    faults PROTECTION, CLOSED, call CLOSED:0
    faults PROTECTION, CODE, jmp CODE:0
    faults PROTECTION, CODE, jmp WIDE:0 ; a jump cannot change level
    faults PROTECTION, 8 * PROTECTION + 2, int PROTECTION
    faults PROTECTION, 0, hlt
    faults PROTECTION, 0, cli

    ; The parameters cannot be read: the call has not begun.
    mov esp, 0xFFFC
    faults STACK_FAULT, 0, call WIDE:0
    int FINISH

wide_service:
    mov ax, cs
    expect ax, CODE
    expect esp, KERNEL_STACK - 24
    expect dword [esp], after_wide
    expect dword [esp + 4], USER_CODE
    expect dword [esp + 8], 0x22222222
    expect dword [esp + 16], USER_STACK - 8
    expect dword [esp + 20], USER_DATA
    mov eax, [esp + 8]
    add eax, [esp + 12]
    retf 8

narrow_service:
    expect esp, KERNEL_STACK - 10
    movzx eax, word [esp + 4]
    o16 retf 2
