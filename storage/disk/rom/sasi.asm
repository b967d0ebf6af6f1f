; The SASI adapter's ROM, for when there is no "sasi.rom".
%include "storage/disk/rom/adapter.inc"

IRQ9_VECTOR     equ 0x11 * 4
UNITS_PRESENT   equ 0x055D
DISK_INTERRUPTS equ 0x055F
BOOT_UNIT_0     equ 0x0A
BOOT_UNIT_1     equ 0x0B

SASI_CONTROL    equ 0x82
STATUS_REACHED  equ 0xAD  ; the bus in its status phase, with the interrupt bit
ANY_PHASE       equ 0xA1
QUIET           equ 0xC0  ; no DMA and no interrupts

PIC_MASTER      equ 0x00
PIC_SLAVE       equ 0x08
PIC_READ_ISR    equ 0x0B
PIC_EOI         equ 0x20

    entry_table

identify:
    mov byte [bx], 0xD9
    retf

install:
    mov ax, cs
    mov word [IRQ9_VECTOR], interrupt
    mov [IRQ9_VECTOR + 2], ax
    mov [DISK_ROMS + 0x0], ah
    mov [DISK_ROMS + 0x8], ah
    mov ax, 0x0300  ; initialise
    int DISK_BIOS
    retf

disk_bios:
    choose_command service_name
    send_command_and_return

boot:
    cmp al, BOOT_UNIT_0
    je .ours
    cmp al, BOOT_UNIT_1
    je .ours
    retf
.ours:
    sub al, BOOT_UNIT_0 - 1  ; the unit's bit
    test [UNITS_PRESENT], al
    jz .done
    dec al                   ; and its number
    mov ah, 0x06             ; read
    boot_from_device
.done:
    retf

; Tells a program that drives the adapter itself that its command has ended.
interrupt:
    push ax
    in al, SASI_CONTROL
    and al, 0xFD
    cmp al, STATUS_REACHED
    je .ended
    and al, 0xF9
    cmp al, ANY_PHASE
    jne .acknowledge
.ended:
    push ds
    xor ax, ax
    mov ds, ax
    or byte [DISK_INTERRUPTS], 1
    mov al, QUIET
    out SASI_CONTROL, al
    pop ds
.acknowledge:
    mov al, PIC_EOI
    out PIC_SLAVE, al
    mov al, PIC_READ_ISR
    out PIC_SLAVE, al
    in al, PIC_SLAVE
    test al, al
    jnz .done  ; the slave is still serving another line
    mov al, PIC_EOI
    out PIC_MASTER, al
.done:
    pop ax
    iret

service_name:
    db "sasibios"
