; Segment checks, instructions that fault half-way, and the instructions that examine selectors.
%include "tests/guests/ia32/protected.inc"

DOWNWARD    equ SPARE
ONE_BYTE    equ SPARE + 0x08
MISSING     equ SPARE + 0x10
BAD_GATE    equ SPARE + 0x18
SMALL_STACK equ SPARE + 0x20
BEYOND      equ 0x1000

%macro load_gs 1
    push dword %1
    pop gs
%endmacro

    set_segment DOWNWARD, 0x30000, 0x0FFF, DATA_TYPE | EXPAND_DOWN
    set_segment ONE_BYTE, 0x30000, 0, DATA_TYPE
    set_segment MISSING, 0x30000, 0xFFFF, DATA_TYPE & ~PRESENT
    set_gate gdt + BAD_GATE, CODE, $$, CALL_GATE32, 0x20
    set_segment SMALL_STACK, ORIGIN, 0xFFFF, DATA_TYPE

    ; Later accesses are held to the same limits as the first.
    load_gs DOWNWARD
    expect byte [gdt + DOWNWARD + 5], DATA_TYPE | EXPAND_DOWN | 1
    mov ax, [gs:0x2000]
    mov eax, [gs:0x1000]
    faults PROTECTION, 0, mov al, [gs:0x0FFF]
    faults PROTECTION, 0, mov ax, [gs:0xFFFF]
    load_gs ONE_BYTE
    mov al, [gs:0]
    faults PROTECTION, 0, mov eax, [gs:0]
    load_gs 0
    faults PROTECTION, 0, mov al, [gs:0]
    faults PROTECTION, 0, mov [cs:0], al

    ; The stack pointer is as it was.
    push dword MISSING
    faults NOT_PRESENT, MISSING, pop gs
    faults STACK_FAULT, MISSING, pop ss
    faults PROTECTION, 0, pop dword [0xFFFE]
    push dword 0x10000
    faults PROTECTION, 0, ret
    faults PROTECTION, 0, call [esp]
    faults PROTECTION, MISSING, retf
    faults PROTECTION, MISSING, iretd
    faults PROTECTION, BEYOND, call BEYOND:0
    faults PROTECTION, 0, call CODE:0x10000
    mov ebp, 2
    faults STACK_FAULT, 0, enter 0, 2

    ; A 16-bit stack that does not start at address 0 wraps round from SP 0.
    mov ax, SMALL_STACK
    mov ss, ax
    xor esp, esp
    pushad
    expect esp, 0x10000 - 32

    mov ax, BAD_GATE
    lar ebx, ax
    expect_that nz
    verr ax
    expect_that nz
    mov ax, FLAT
    lsl ebx, ax
    expect ebx, -1
    mov ax, MAIN_TASK
    lar ebx, ax
    expect ebx, (TSS32 | BUSY) << 8
    mov ax, CODE
    verr ax
    expect_that z
    verw ax
    expect_that nz
    mov bx, 3
    arpl ax, bx
    expect ax, CODE | 3
    verr ax
    expect_that nz

    ; #GP while #NP is delivered.
    mov dword [idt + 8 * NOT_PRESENT + 4], 0
    mov ax, MISSING
    faults DOUBLE_FAULT, 0, mov gs, ax
    int FINISH
