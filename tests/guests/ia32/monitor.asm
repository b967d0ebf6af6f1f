; A virtual-8086 monitor that carries out INT 21h and a masked port for its guest, many thousands of times.
%include "tests/guests/ia32/protected.inc"

MASKED_PORT equ 0x5F
OPEN_PORT   equ 0x5E
ROUNDS      equ 20000

    set_gate idt + 8 * PROTECTION, CODE, monitor, INT_GATE32
    bts dword [tss.ports + MASKED_PORT / 32 * 4], MASKED_PORT % 32
    push dword 0x4444                   ; GS
    push dword 0x3333                   ; FS
    push dword GUEST_SEGMENT            ; DS
    push dword 0x2222                   ; ES
    push dword GUEST_SEGMENT            ; SS
    push dword USER_STACK
    push dword FLAG_VM
    push dword GUEST_SEGMENT
    push dword guest
    iretd

; Above the error code lie EIP, CS, EFLAGS, ESP, SS, ES, DS, FS and GS.
monitor:
    expect esp, KERNEL_STACK - 40
    expect dword [esp], 0
    expect dword [esp + 16], USER_STACK
    expect dword [esp + 24], 0x2222
    expect dword [esp + 36], 0x4444
    mov ebp, ds
    expect ebp, 0
    add esp, 4
    mov ebp, [esp]
    add dword [esp], 2
    cmp word [ss:ebp], 0x21CD
    je .interrupt
    cmp byte [ss:ebp], 0xE5
    je .word_in
    cmp word [ss:ebp], MASKED_PORT << 8 | 0xE6
    je .out
    expect byte [ss:ebp], 0xFA
    int FINISH
.interrupt:
    inc esi
    iretd
.out:
    inc edi
    iretd
.word_in:
    mov ax, 'in'
    iretd

bits 16
guest:
    xor esi, esi
    xor edi, edi
    mov cx, ROUNDS
.round:
    int 0x21
    out MASKED_PORT, al
    in al, OPEN_PORT
    loop .round
    expect esi, ROUNDS
    expect edi, ROUNDS

    in ax, OPEN_PORT                    ; its second byte is the masked one
    expect ax, 'in'
    mov ax, fs
    expect ax, 0x3333
    expect word [known], 0x1234
    cli

known: dw 0x1234
