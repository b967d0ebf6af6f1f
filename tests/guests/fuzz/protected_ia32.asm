; With a descriptor of every kind for the code to try, at level 0 or 3 or in virtual-8086 mode, paged or not.
%include "tests/guests/ia32/protected.inc"
%include "tests/guests/fuzz/launcher.inc"

; Bits of PLAN_OPTIONS.
PAGED       equ 0x01
AT_LEVEL_3  equ 0x02
VIRTUAL     equ 0x04
SMALL       equ 0x08                    ; 16-bit code and stack
IN_LDT      equ 0x10                    ; the edits go to the LDT rather than to the other tables
IN_PAGES_TOO equ 0x20                   ; the first edit also goes to the program's page table entries

BIG_TASK    equ SPARE
SMALL_TASK  equ SPARE + 0x08
LOCAL_TABLE equ SPARE + 0x10
CODE16      equ SPARE + 0x18
DIRECTORY   equ 0x20000
TABLE       equ 0x21000
PAGE_BITS   equ 0x07                    ; present, writable, for any level
FLAGS_TO_SET equ 0x47FD5

%macro local_segment 2                  ; access, size
    dw 0xFFFF
    dd ORIGIN | (%1) << 24
    db %2, 0
%endmacro

%macro local_gate 4                     ; selector, offset, access, parameters
    dw %2, %1
    db %4, %3 | LEVEL_3
    dw 0
%endmacro

    set_segment BIG_TASK, ORIGIN + big_tss - $$, 103, TSS32 | LEVEL_3
    set_segment SMALL_TASK, ORIGIN + small_tss - $$, 43, TSS16 | LEVEL_3
    set_segment LOCAL_TABLE, ORIGIN + ldt - $$, ldt.end - ldt - 1, PRESENT | 0x02
    set_segment CODE16, ORIGIN, 0xFFFF, CODE_TYPE
%assign vector 0
%rep DOUBLE_FAULT
    set_gate idt + 8 * vector, CODE, step_over, INT_GATE32 | LEVEL_3
  %assign vector vector + 1
%endrep
%rep PAGE_FAULT - DOUBLE_FAULT + 1
    set_gate idt + 8 * vector, CODE, drop_error_code, INT_GATE32
  %assign vector vector + 1
%endrep
    set_gate idt + 8 * 0x20, CODE16, return_16_bits, PRESENT | LEVEL_3 | 0x07
    set_gate idt + 8 * 0x21, BIG_TASK, $$, TASK_GATE | LEVEL_3
    set_gate idt + 8 * 0x22, SMALL_TASK, $$, TASK_GATE | LEVEL_3
    mov ax, LOCAL_TABLE
    lldt ax

    test byte [PLAN_OPTIONS], PAGED
    jz .paging_done
    mov dword [fs:DIRECTORY], TABLE | PAGE_BITS
    mov eax, PAGE_BITS
    xor ecx, ecx
.page:
    mov [fs:TABLE + 4 * ecx], eax
    add eax, 0x1000
    inc cl
    jnz .page
    test byte [PLAN_OPTIONS], IN_PAGES_TOO
    jz .map
    mov ebx, [PLAN_EDITS]
    and ebx, 0x0F
    mov eax, [PLAN_EDITS + 4]
    xor [fs:TABLE + ORIGIN / 0x400 + 4 * ebx], eax
.map:
    mov eax, DIRECTORY
    mov cr3, eax
    mov eax, cr0
    bts eax, 31
    mov cr0, eax
.paging_done:

    test byte [PLAN_OPTIONS], SMALL
    jz .sized
    xor byte [gdt + DATA + 6], BIG
    xor byte [gdt + (USER_CODE & ~7) + 6], BIG
    xor byte [gdt + (USER_DATA & ~7) + 6], BIG
.sized:
    test byte [PLAN_OPTIONS], IN_LDT
    jz .global
    edit_tables ldt, own_tables_end
    jmp .edited
.global:
    edit_tables gdt, tss.end
.edited:

    ; The frame for IRETD, from GS down to EIP.
    mov edx, [PLAN_FLAGS]
    and edx, FLAGS_TO_SET
    mov eax, CODE
    mov ebx, USER_DATA
    test byte [PLAN_OPTIONS], SMALL
    jz .level
    mov al, CODE16
.level:
    test byte [PLAN_OPTIONS], AT_LEVEL_3
    jz .mode
    mov al, USER_CODE
    mov ds, bx
    mov es, bx
.mode:
    test byte [PLAN_OPTIONS], VIRTUAL
    jz .frame
    mov ax, GUEST_SEGMENT
    mov bx, ax
    or edx, FLAG_VM
.frame:
    times 5 push ebx
    push dword PLAN_REGISTERS + 32
    push edx
    push eax
    push dword FUZZED_CODE
    mov esp, PLAN_REGISTERS
    popad
    mov esp, KERNEL_STACK - 36
    iretd

drop_error_code:
    add esp, 4
step_over:
    inc dword [esp]
    iretd

bits 16
return_16_bits:
    iret

ldt:
    local_segment CODE_TYPE | CONFORMING, BIG
    local_segment DATA_TYPE | EXPAND_DOWN | LEVEL_3, 0
    local_segment CODE_TYPE | 0x20, BIG ; level 1
    local_segment DATA_TYPE | 0x20, BIG
    local_gate CODE, FUZZED_CODE + 16, CALL_GATE32, 3
    local_gate CODE16, FUZZED_CODE + 16, CALL_GATE16, 31
    local_gate BIG_TASK, 0, TASK_GATE, 0
    local_gate SMALL_TASK, 0, TASK_GATE, 0
.end:
big_tss:
    dd 0, KERNEL_STACK, DATA, 0, 0, 0, 0, DIRECTORY, FUZZED_CODE + 16, 0
    dd 0, 0, 0, 0, USER_STACK, 0, 0, 0
    dd USER_DATA, USER_CODE, USER_DATA, USER_DATA, 0, 0, LOCAL_TABLE, 0
small_tss:
    dw 0, KERNEL_STACK, DATA, 0, 0, 0, 0, FUZZED_CODE + 16, 0
    dw 0, 0, 0, 0, USER_STACK, 0, 0, 0
    dw DATA, CODE16, DATA, DATA, LOCAL_TABLE
own_tables_end:
