; The bootstrap block at FD80:0000: the reset entry, the way from a cold start to the boot sector, and the
; entry points of all BIOS interrupts. Most of those are one trap, behind which the emulator does the work.
%include "machine/bios/rom/machine.inc"

BIOS_SEGMENT    equ 0xFD80
BOOT_TRAP       equ 0x27E8
STACK_SEGMENT   equ 0x0030
STACK_TOP       equ 0x00FE

DIP_BASIC_MODE  equ 0x01
DIP_40_COLUMNS  equ 0x04

; ---- Reset

    jmp short reset
    jmp short cold_start

    fixed 0x0008
cold_start:
    cli
    xor ax, ax
    mov ds, ax
    mov al, STACK_SEGMENT
    mov ss, ax
    mov sp, STACK_TOP
    jmp initialise

; Two bits of the system port, which outlive a processor reset, say why we are here. DX is left alone.
    fixed 0x0017
reset:
    cli
    xor ax, ax
    mov ds, ax
    in al, SYSTEM_PORT_C
    test al, SHUT0
    jnz .restart
    mov ss, [RESUME_SS]
    mov sp, [RESUME_SP]
    retf
.restart:
    test al, SHUT1
    jz cold_start
    call power_on

    fixed 0x0032
powered_on:
    jc cold_start
    jmp 0:BANK_SWITCHER  ; on to the initial test firmware

; ---- Interrupts 00h-1Fh, as the cold start installs them

    fixed 0x0040
    dw ignore, ignore, parity_error, ignore, ignore, ignore, ignore, ignore
    dw timer_tick, keyboard_byte, dismiss, dismiss, serial_byte, dismiss, dismiss, dismiss
    dw dismiss, dismiss, floppy_640k_done, floppy_1m_done, dismiss, dismiss, dismiss, dismiss
    dw crt_service, serial_service, printer_service, disk_service
    dw timer_service, ignore, ignore, block_move_service

; ---- The traps

; entry OFFSET, LABEL, RETURN: a trap, with two idle bytes before it for programs that enter early.
%macro entry 3
    fixed %1 - 2
    nop
    nop
%2: trap
    %3
%endmacro

    fixed 0x0080
power_on:
    trap  ; gives CF clear when the test firmware is to run
    jmp short powered_on

    fixed 0x0084
cold_start_trap:
    trap
    jmp short initialised

    fixed 0x0088
store_key:
    trap
    ret

    entry 0x008C, serial_byte, iret
    entry 0x0090, floppy_640k_done, iret
    entry 0x0094, floppy_1m_trap, iret

    fixed 0x0096
crt_service:
    sti
    clc
    trap
    iret

    entry 0x009C, serial_service, iret
    entry 0x00A0, cassette_trap, ret
    entry 0x00A4, printer_trap, ret
    entry 0x00A8, disk_service, iret
    entry 0x00AC, timer_service, iret
    entry 0x00B0, block_move_service, iret
    entry 0x00B4, floppy_wait, iret

; ---- From the cold start to the boot sector

ROM_FIRST_SEGMENT equ 0xD000
ROM_SLOT_SIZE     equ 0x100  ; paragraphs
ROM_SLOT_COUNT    equ 16
ROM_MARK          equ 0x09
ROM_PROBE         equ 0x0C   ; the ROM answers in its slot byte
ROM_INSTALL       equ 0x0F
ROM_START         equ 0x12
SLOT_WANTS_CALLS  equ 0x40

    fixed 0x00B6
initialise:
    sti
    jmp short cold_start_trap

; A 32-bit processor tells its type only in DX after a reset, so it is reset once more.
    fixed 0x00B9
initialised:
    test byte [PROCESSOR_KIND], PROCESSOR_32_BIT
    jz .identified
    cpu 286
    cli
    outb SYSTEM_PORT_BIT, CLEAR_SHUT0
    smsw ax
    push ax
    push cs
    push strict word .resume
    mov [RESUME_SS], ss
    mov [RESUME_SP], sp
    outb CPU_RESET, 0
    hlt
    fixed 0x00DA
.resume:
    pop ax
    lmsw ax
    mov [RESET_SIGNATURE], dx
    sti
    cpu 186
.identified:
    outb SYSTEM_PORT_BIT, SET_SHUT0, SET_SHUT1, SET_PARITY_CHECK

    mov si, ROM_PROBE
    mov di, is_new_rom
    call call_roms
    mov si, ROM_INSTALL
    mov di, wants_calls
    call call_roms
    mov si, ROM_START
    call call_roms

    call BIOS_SEGMENT:BOOT_TRAP  ; comes back when there is nothing to boot

    in al, DIP_SWITCH_2
    test al, DIP_BASIC_MODE
    jnz .basic
    mov ah, 0
    int 0x1F
.basic:
    int 0x1E
    jmp .basic

; These two set ZF when the ROM at ES, whose slot byte is at BX, is to be called.
is_new_rom:
    cmp word [es:ROM_MARK], 0xAA55
    jne .done
    cmp byte [bx], 0
.done:
    ret

wants_calls:
    mov al, [bx]
    not al
    test al, SLOT_WANTS_CALLS
    ret

; Calls offset SI of every expansion ROM that the routine DI chooses, with DS = 0 and BX at its slot byte.
    fixed 0x0136
call_roms:
    mov bx, ROM_SLOTS
    mov dx, ROM_FIRST_SEGMENT
.slot:
    mov es, dx
    call di
    jnz .next
    mov [ROM_CALL_OFFSET], si
    mov [ROM_CALL_SEGMENT], dx
    pusha
    push ds
    call far [ROM_CALL_OFFSET]
    pop ds
    popa
.next:
    add dx, ROM_SLOT_SIZE
    inc bx
    cmp bx, ROM_SLOTS + ROM_SLOT_COUNT
    jb .slot
    ret

; ---- Interrupts that nobody has claimed

    fixed 0x0161
dismiss:
    push ax
    call end_of_interrupt
    pop ax
    fixed 0x0166
ignore:
    iret

; Ends the interrupt in service. The master's cascade line stays in service while any of the slave's does.
; Changes AL.
    fixed 0x0167
end_of_interrupt:
    outb PIC_MASTER, PIC_READ_ISR
    out IO_WAIT, al
    out PIC_SLAVE, al
    out IO_WAIT, al
    in al, PIC_MASTER
    test al, PIC_SLAVE_LINE
    jz .master
    outb PIC_SLAVE, PIC_EOI
    out IO_WAIT, al
    in al, PIC_SLAVE
    test al, al
    jnz .done
.master:
    outb PIC_MASTER, PIC_EOI
    out IO_WAIT, al
.done:
    ret

; ---- INT 02h: the non-maskable interrupt

PARITY_IN_EXTENDED equ 0x02
PARITY_IN_BASE     equ 0x04
BLINKING_RED       equ 0x43

    fixed 0x018A
base_message:     db "PARITY ERROR - BASE MEMORY", 0
    fixed 0x01A5
extended_message: db "PARITY ERROR - EXTENDED MEMORY", 0

    fixed 0x01C4
parity_error:
    push ax
    in al, SYSTEM_PORT_B
    test al, PARITY_IN_BASE | PARITY_IN_EXTENDED
    jnz .report
    pop ax
    iret
.report:
    mov si, base_message
    test al, PARITY_IN_BASE
    jnz .chosen
    mov si, extended_message
.chosen:
    push TEXT_SEGMENT
    pop ds
    xor di, di
    cld
.character:
    cs lodsb
    cbw
    test al, al
    jz halt
    mov [di], ax
    mov byte [di + TEXT_ATTRIBUTES], BLINKING_RED
    in al, DIP_SWITCH_2
    test al, DIP_40_COLUMNS
    jz .narrow
    inc di
    inc di
.narrow:
    inc di
    inc di
    jmp .character

; ---- INT 08h: a tick of the interval timer that INT 1Ch started

TIMER_CONTINUE equ 0x03

    fixed 0x01FC
timer_tick:
    push ax
    push ds
    xor ax, ax
    mov ds, ax
    dec word [TIMER_TICKS]
    pop ds
    jz .expired
    outb PIC_MASTER, PIC_EOI
    sti
    mov ah, TIMER_CONTINUE
    int 0x1C
    pop ax
    iret
.expired:
    in al, PIC_MASTER_MASK
    or al, PIC_TIMER_LINE
    out PIC_MASTER_MASK, al
    outb PIC_MASTER, PIC_EOI
    sti
    int 0x07
    pop ax
    iret

; ---- INT 09h: a byte from the keyboard

KEYBOARD_RESEND  equ 0x14
KEYBOARD_RECEIVE equ 0x16
MOST_RETRIES     equ 3
KEY_STOP         equ 0x60
KEY_COPY         equ 0x61

    fixed 0x022B
keyboard_byte:
    push ax
    push ds
    xor ax, ax
    mov ds, ax
    in al, KEYBOARD_CONTROL
    test al, KEYBOARD_ERRORS
    jz .accept
    cmp byte [KEYBOARD_RETRIES], MOST_RETRIES
    jae .accept
    inc byte [KEYBOARD_RETRIES]
    outb KEYBOARD_CONTROL, KEYBOARD_RESEND
    in al, KEYBOARD_DATA
    jmp .taken
.accept:
    outb KEYBOARD_CONTROL, KEYBOARD_RECEIVE
    mov [KEYBOARD_RETRIES], ah
    in al, KEYBOARD_DATA
    mov ah, al
    call store_key
.taken:
    outb PIC_MASTER, PIC_EOI
    cmp ah, KEY_STOP
    jne .not_stop
    int 0x06
    jmp .done
.not_stop:
    cmp ah, KEY_COPY
    jne .done
    int 0x05
.done:
    pop ds
    pop ax
    iret

; ---- INT 13h: the floppy controller, on the 1 MB interface, has results for one drive or several

FDC_PHASE_BITS      equ 0xD0
FDC_TAKES_COMMAND   equ 0x80
FDC_HAS_RESULT      equ 0xD0
FDC_BUSY            equ 0x10
FDC_SENSE_INTERRUPT equ 0x08
FDC_NOTHING_TO_TELL equ 0x80
RESULT_SIZE         equ 8
RESULT_TRIES        equ 0x20

    fixed 0x0275
floppy_1m_done:
    pusha
    push ds
    xor ax, ax
    mov ds, ax
    call end_of_interrupt
    mov dx, FDC_STATUS
.next_drive:
    in al, dx
    test al, FDC_BUSY
    jnz .first_result
    xor cx, cx
    mov ah, FDC_TAKES_COMMAND
    call await_fdc
    jne .done
    outb FDC_DATA, FDC_SENSE_INTERRUPT
.first_result:
    xor cx, cx
    mov ah, FDC_HAS_RESULT
    call await_fdc
    jne .done
    in al, FDC_DATA
    cmp al, FDC_NOTHING_TO_TELL
    je .done

    mov cx, ax
    and cx, 3  ; the drive
    mov bl, 1
    shl bl, cl
    or [FLOPPY_INTERRUPTS], bl
    imul bx, cx, RESULT_SIZE
    lea si, [bx + RESULT_SIZE]
.store:
    mov [FLOPPY_RESULTS + bx], al
    inc bx
    mov cx, RESULT_TRIES
    call await_fdc
    jne .next_drive
    in al, FDC_DATA
    cmp bx, si
    jb .store  ; more than this is no result, but the open bus of an interface that is switched off
.done:
    pop ds
    popa
    iret

; Reads the status up to CX times. Sets ZF when the controller has reached the phase AH.
await_fdc:
    in al, dx
    and al, FDC_PHASE_BITS
    cmp al, ah
    loopne await_fdc
    ret

; ---- INT 1Ah: the printer, and the cassette interface that these machines lack

PRINTER_FUNCTION equ 0x10

    fixed 0x02FD
printer_service:
    sti
    test ah, PRINTER_FUNCTION
    jnz .printer
    call cassette_trap
    iret
.printer:
    call printer_trap
    iret

halt:
    cli
    hlt
    jmp halt

    fixed 948
