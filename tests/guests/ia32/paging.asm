; Protection by pages, restarting after a page fault, and changes to the tables that count at once.
%include "tests/guests/ia32/protected.inc"

DIRECTORY   equ 0x40000
TABLE       equ 0x41000
READ_ONLY   equ 0x50000
ABSENT      equ 0x52000
MOVING      equ 0x54000
FRAME_A     equ 0x60000
FRAME_B     equ 0x68000
STACK_BELOW equ ORIGIN + USER_STACK - 0x2000

P           equ 0x01
W           equ 0x02
U           equ 0x04
ACCESSED    equ 0x20
DIRTY       equ 0x40
CR0_WP      equ 1 << 16
CR0_PG      equ 1 << 31

%define entry(address) dword [fs:TABLE + (address) / 0x1000 * 4]

%macro set_cr0_bits 1
    mov eax, cr0
    or eax, %1
    mov cr0, eax
%endmacro

%macro expect_cr2 1
    mov eax, cr2
    expect eax, %1
%endmacro

    xor ebx, ebx
map:
    lea eax, [ebx + P + W + U]
    mov ecx, ebx
    shr ecx, 12
    mov [fs:TABLE + ecx * 4], eax
    add ebx, 0x1000
    cmp ebx, 0x100000
    jb map
    mov dword [fs:DIRECTORY], TABLE | P | W | U
    mov entry(READ_ONLY), READ_ONLY | P | U
    mov entry(ABSENT), 0
    mov eax, DIRECTORY
    mov cr3, eax
    set_cr0_bits CR0_PG

    ; The supervisor may write anywhere until WP is set.
    mov byte [fs:READ_ONLY], 1
    expect entry(READ_ONLY), READ_ONLY | P | U | ACCESSED | DIRTY
    set_cr0_bits CR0_WP
    faults PAGE_FAULT, P | W, mov byte [fs:READ_ONLY], 2

    ; Nothing of a value is written unless both its pages are there.
    faults PAGE_FAULT, W, mov dword [fs:ABSENT - 2], -1
    expect_cr2 ABSENT
    expect word [fs:ABSENT - 2], 0
    mov ebx, -1
    faults PAGE_FAULT, W, add [fs:ABSENT - 1], bx
    expect byte [fs:ABSENT - 1], 0
    xor eax, eax
    mov edx, [fs:READ_ONLY]
    faults PAGE_FAULT, P | W, cmpxchg8b [fs:READ_ONLY - 4]
    expect dword [fs:READ_ONLY - 4], 0

    ; Each cut of a doubleword, over frames that are not neighbours.
    mov entry(MOVING), FRAME_B | P | W | U
%assign before 1
%rep 3
    mov dword [fs:MOVING - before], 0x44332211
    expect dword [fs:MOVING - before], 0x44332211
    expect byte [fs:FRAME_B], 0x11 * (before + 1)
    expect byte [fs:MOVING - 1], 0x11 * before
  %assign before before + 1
%endrep

    ; A changed entry needs no INVLPG, and marks that were taken off come back.
    mov byte [fs:FRAME_A], 'A'
    mov byte [fs:MOVING], 'B'
    expect byte [fs:MOVING], 'B'
    mov entry(MOVING), FRAME_A | P | W | U
    expect byte [fs:MOVING], 'A'
    expect entry(MOVING), FRAME_A | P | W | U | ACCESSED
    mov byte [fs:MOVING], 'a'
    and entry(MOVING), ~DIRTY
    mov byte [fs:MOVING], 'a'
    expect entry(MOVING), FRAME_A | P | W | U | ACCESSED | DIRTY

    ; Nor does the page of the running code: its copy differs in the very next instruction.
    push es
    push fs
    pop es
    xor esi, esi
    mov edi, FRAME_A
    mov ecx, 0x1000 / 4
    rep movsd
    pop es
    mov byte [fs:FRAME_A + patched + 1], 2
    mov entry(ORIGIN), FRAME_A | P | W | U
patched:
    mov al, 1
    mov entry(ORIGIN), ORIGIN | P | W | U
    expect al, 2

    mov entry(READ_ONLY), READ_ONLY | P | U
    mov entry(FRAME_B), FRAME_B | P | W
    mov al, [fs:FRAME_B]
    drop_to_level_3
    faults PAGE_FAULT, P | W | U, mov byte [fs:READ_ONLY + 5], 3
    expect entry(READ_ONLY), READ_ONLY | P | U | ACCESSED
    faults PAGE_FAULT, P | U, mov al, [fs:FRAME_B]

    ; POP m is tried again, with the stack as it was, once the handler has brought the page in.
    set_gate idt + 8 * PAGE_FAULT, CODE, bring_page_in, INT_GATE32
    push dword 0x11111111
    push dword 0x22222222
    pop dword [fs:ABSENT + 8]
    expect esp, USER_STACK - 4
    expect dword [fs:ABSENT + 8], 0x22222222

    ; So is PUSHAD, whose fifth push reaches a missing page: the handler finds ESP as it was.
    mov entry(STACK_BELOW), 0
    set_gate idt + 8 * PAGE_FAULT, CODE, bring_stack_page_in, INT_GATE32
    mov esp, STACK_BELOW - ORIGIN + 0x1010
    mov ecx, 0xCCCCCCCC
    pushad
    expect esp, STACK_BELOW - ORIGIN + 0x1010 - 32
    expect dword [esp + 24], 0xCCCCCCCC
    expect dword [esp + 12], STACK_BELOW - ORIGIN + 0x1010
    int FINISH

bring_page_in:
    expect_cr2 ABSENT + 8
    mov entry(ABSENT), ABSENT | P | W | U
    add esp, 4
    iretd

bring_stack_page_in:
    expect_cr2 STACK_BELOW + 0xFFC
    expect dword [esp + 16], STACK_BELOW - ORIGIN + 0x1010
    mov entry(STACK_BELOW), STACK_BELOW | P | W | U
    add esp, 4
    iretd
