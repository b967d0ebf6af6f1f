; Task switches between 32-bit, 16-bit and virtual-8086 tasks.
%include "tests/guests/ia32/protected.inc"

SMALL_TASK  equ SPARE
CODE16      equ SPARE + 0x08
FIRST_V86   equ SPARE + 0x10
SECOND_V86  equ SPARE + 0x18
OUTER_TASK  equ SPARE + 0x20
SHARED_CODE equ SPARE + 0x28

%define access_of(selector) byte [gdt + (selector) + 5]

; task32 EIP, EFLAGS, CS, DATA_SEGMENTS
%macro task32 4
    times 8 dd 0
    dd %1, %2, 0, 0, 0, 0, USER_STACK, 0, 0, 0
    dd %4, %3, %4, %4, 0, 0, 0, 0
%endmacro

    set_segment SMALL_TASK, ORIGIN + small_tss - $$, 43, TSS16
    set_segment CODE16, ORIGIN, 0xFFFF, CODE_TYPE
    set_segment FIRST_V86, ORIGIN + first_v86_tss - $$, 103, TSS32
    set_segment SECOND_V86, ORIGIN + second_v86_tss - $$, 103, TSS32
    set_segment OUTER_TASK, ORIGIN + outer_tss - $$, 103, TSS32
    set_segment SHARED_CODE, ORIGIN, 0xFFFF, CODE_TYPE | CONFORMING, BIG

    ; Each task is saved in its own layout, so the small one goes on where it stopped.
    mov ebx, 0x12345678
    call SMALL_TASK:0
    expect ebx, 0x12345678
    expect word [small_tss.bx], 0x101
    call SMALL_TASK:0
    expect word [small_tss.bx], 0x102
    expect dword [small_tss.end], 'keep'
    expect access_of(SMALL_TASK), TSS16
    smsw ax
    test al, 8                          ; TS
    expect_that nz
    faults PROTECTION, MAIN_TASK, call MAIN_TASK:0

    ; A task of level 3 may run in conforming code of level 0.
    call OUTER_TASK:0
    expect dword [outer_tss + 40], SHARED_CODE | 3

    ; From one virtual-8086 task to another, and back here by a gate.
    set_gate idt + 8 * 3, SECOND_V86, $$, TASK_GATE | LEVEL_3
    set_gate idt + 8 * 1, MAIN_TASK, $$, TASK_GATE | LEVEL_3
    jmp FIRST_V86:0
    expect word [tss], SECOND_V86
    expect word [second_v86_tss + 40], 0x5678
    expect access_of(FIRST_V86), TSS32 | BUSY
    int FINISH

outer_task:
    mov eax, cs
    iretd

bits 16
small_task:
    expect word [small_tss], MAIN_TASK
    expect access_of(MAIN_TASK), TSS32 | BUSY
    pushf
    pop ax
    test ax, FLAG_NT
    expect_that nz
    inc ebx
    iret
    jmp small_task

first_v86:
    int3
second_v86:
    mov ax, [known - 0x10]
    int1

known: dw 0x5678

small_tss:
    times 7 dw 0
    dw small_task, 0, 0, 0, 0
.bx:
    dw 0x100, USER_STACK, 0, 0, 0
    dw DATA, CODE16, DATA, DATA, 0
.end:
    dd 'keep'

outer_tss:      task32 outer_task, 0, SHARED_CODE | 3, USER_DATA
first_v86_tss:  task32 first_v86, FLAG_VM, GUEST_SEGMENT, GUEST_SEGMENT
second_v86_tss: task32 second_v86 - 0x10, FLAG_VM, GUEST_SEGMENT + 1, GUEST_SEGMENT + 1
