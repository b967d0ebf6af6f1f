; A limit of 4 GB, set in protected mode, outlives the return to real mode and a new load of the register.
%include "tests/guests/ia32/protected.inc"

    set_segment SPARE, ORIGIN, 0xFFFF, CODE_TYPE
    jmp SPARE:narrow
bits 16
narrow:
    mov eax, cr0
    and al, ~1
    mov cr0, eax
    jmp GUEST_SEGMENT:real
real:
    mov ax, cs
    mov ds, ax
    mov ss, ax
    lidt [vector_table]
    set_vector PROTECTION, on_overrun
    outb 0xF2, 0                        ; opens the A20 gate

    mov ax, 0x0100
    mov fs, ax
    mov dword [dword fs:0x120000], 0x12345678
    xor ax, ax
    mov fs, ax
    expect dword [dword fs:0x121000], 0x12345678

    mov ax, [dword 0x10000]             ; DS has kept its 64 KB
    expect ax, 'GP'
    finish

on_overrun:
    mov bp, sp
    add word [bp], 6
    mov ax, 'GP'
    iret

vector_table:
    dw 0x3FF
    dd 0
