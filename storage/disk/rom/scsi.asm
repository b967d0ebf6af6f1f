; The SCSI adapter's ROM, for when there is no "scsi.rom".
%include "storage/disk/rom/adapter.inc"

BOOT_SCSI  equ 0x0C
ANY_DEVICE equ 0x40  ; in a device byte: the call is for the bus, not for a hard disk

    entry_table

identify:
    mov word [bx], 0x82C2  ; two slots, for a ROM of 8 KB
    retf

install:
    mov ax, cs
    mov [DISK_ROMS + 0x2], ah
    mov [DISK_ROMS + 0xA], ah
    mov [DISK_ROMS + 0xC], ah
    mov ax, 0x0320  ; initialise
    int DISK_BIOS
    retf

disk_bios:
    choose_command disk_service_name
    test byte [bp], ANY_DEVICE  ; the caller's AL
    jz .chosen
    lea si, [si + device_service_name - disk_service_name]
.chosen:
    send_command_and_return

boot:
    cmp al, BOOT_SCSI
    jne .done
    mov ax, 0x4620  ; read from target 0
    boot_from_device
.done:
    retf

disk_service_name:
    db "scsibios"
device_service_name:
    db "scsi_dev"
