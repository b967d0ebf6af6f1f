// Signals that leave the core and the system board for one particular device. They are declared here so that
// the lower layers need not know the devices; each is defined where the comment says.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/core/dmac.h"

// ---- machine/system/wiring.cpp

// Ports that no device has attached a routine to.
void ioport_default_out(uint16_t port, uint8_t value);
uint8_t ioport_default_in(uint16_t port);

// Ports that are wider than a byte: false, or nothing, for all others.
bool wide_port_out16(uint16_t port, uint16_t value);
bool wide_port_out32(uint16_t port, uint32_t value);
std::optional<uint16_t> wide_port_in16(uint16_t port);
std::optional<uint32_t> wide_port_in32(uint16_t port);

const dma_procs& dma_procs_of(dma_device device);

// Carries out the commands of port 7EFh that belong to other devices.
enum class sysport_service {
    hardware_reset,
    sasi_bios,
    scsi_bios,
    scsi_device,
    hostdrv_open,
    hostdrv_close,
    hostdrv_interrupt,
};
void sysport_perform(sysport_service service);

// ---- machine/board/pit.cpp

// How long a masked IRQ 0 stays requested; nothing while the timer is not periodic.
std::optional<int32_t> pit_irq0_pulse_clocks();

// ---- machine/bios

// A NOP at this linear address, between bios_trap_first and bios_trap_last, has just been executed.
void bios_trap(uint32_t address);

// ---- display/hardware

void gdc_arm_retrace_interrupt();
void text_memory_mark_dirty(uint32_t address, uint32_t length);  // written behind the page table's back

// ---- storage/floppy

void seeksnd_poll(uint32_t tick_ms);

// ---- audio

void buzzer_set_mode();  // counter 1's control byte has changed
void buzzer_set_pitch(unsigned count);
void buzzer_pit_onoff(bool level);
void buzzer_port_onoff();  // the beep bit of system port C may have changed
void buzzer_set_volume(unsigned volume);
uint16_t musicgen_timer_count();
