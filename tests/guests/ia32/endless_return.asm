; A fault whose handler only returns to it. Neither costs a clock, and IRET ends every slice at once.
%include "tests/guests/ia32/protected.inc"

%define UNDEFINED 6

    cli
    set_gate idt + 8 * UNDEFINED, CODE, on_undefined, INT_GATE32
    mov eax, 0x600D
    ud2
on_undefined:
    iretd
