; The timer's interrupt ends a halt, and faults on its way in: its gate names no code.
%include "tests/guests/ia32/protected.inc"

TIMER equ 0x20

    set_gate idt + 8 * TIMER, DATA, $$, INT_GATE32
    outb 0x00, 0x11
    outb 0x02, TIMER, 0x80, 0x1D, 0xFE
    outb 0x77, 0x30
    outb 0x71, 0x00, 0x10
    mov dword [fault.resume], resumed
    sti
    hlt
woken:
    jmp woken
resumed:
    expect dword [fault.vector], PROTECTION
    expect dword [fault.code], DATA | 1
    expect dword [fault.eip], woken
    int FINISH
