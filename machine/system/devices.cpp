/*
 * Resets and binds the machine's devices in fixed sequences. A hard reset calls devices_reset_all
 * and then devices_bind_all. A state load puts the reading of the saved sections between the two,
 * so that ROM, video memory and ports are attached according to the loaded values and not the
 * reset ones. Both passes take the on-board devices first, then the C-bus boards, then the sound
 * board.
 */
#include "machine/system/devices.h"

#include "audio/boards/soundboard.h"
#include "audio/chips/buzzer.h"
#include "audio/midi/mpu98ii.h"
#include "audio/mixer.h"
#include "display/hardware/cgrom.h"
#include "display/hardware/crtc.h"
#include "display/hardware/egc.h"
#include "display/hardware/gdc/gdc.h"
#include "display/hardware/text_memory.h"
#include "display/hardware/vram.h"
#include "machine/bios/disk/disk.h"
#include "machine/board/command_port.h"
#include "machine/board/control/artic.h"
#include "machine/board/control/cpu_port.h"
#include "machine/board/control/ems.h"
#include "machine/board/control/epson.h"
#include "machine/board/control/nec_port.h"
#include "machine/board/control/pci.h"
#include "machine/board/input/keyboard.h"
#include "machine/board/input/mouse.h"
#include "machine/board/pit.h"
#include "machine/board/printer.h"
#include "machine/board/serial/pc9861k.h"
#include "machine/board/serial/rs232c.h"
#include "machine/board/system_port.h"
#include "machine/board/upd4990.h"
#include "machine/core/dmac.h"
#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"
#include "storage/disk/sasi.h"
#include "storage/disk/scsi.h"
#include "storage/floppy/fdc.h"

namespace {

void ioport_reset_all() {
    cgrom_reset();
    crtc_reset();
    dmac_reset_state();
    gdc_reset();
    fdc_reset();
    keyboard_reset();
    nmi_reset();
    pic_reset_state();
    printer_reset();
    rs232c_reset();
    system_port_reset();
    upd4990_reset();
    sysstub_reset();
    pit_reset();
    mouse_reset();
    artic_reset();
    egc_reset();
    vkzsysport_reset();
    necio_reset();
    epson_reset();
    ems_reset();
    // Outside a template the branch not taken is still checked by the compiler, so the PCI
    // routines have to be declared in both builds.
    if constexpr (is_pc9821) pci_reset();
}

// Where two devices claim a port, the later one has it.
void ioport_bind_all() {
    cgrom_bind();
    cpu_port_bind();
    crtc_bind();
    dmac_bind();
    gdc_bind();
    fdc_bind();
    keyboard_bind();
    nmi_bind();
    pic_bind();
    printer_bind();
    rs232c_bind();
    system_port_bind();
    upd4990_bind();
    sysstub_bind();
    pit_bind();
    mouse_bind();
    artic_bind();
    egc_bind();
    vkzsysport_bind();
    necio_bind();
    epson_bind();
    ems_bind();
    if constexpr (is_pc9821) pci_bind();
}

// Runs after the on-board devices have been reset; the sound board has its own call, because it
// depends on the configured board type.
void cbus_reset_all() {
    sasi_reset();
    scsi_reset();
    pc9861k_reset();
    mpu98ii_reset();
}

void cbus_bind_all() {
    sasi_bind();
    scsi_bind();
    pc9861k_bind();
    mpu98ii_bind();
}

}  // namespace

void devices_reset_all() {
    mix_update_clock();
    buzzer_update_clock();
    mix_reset();
    ioport_reset_all();
    cbus_reset_all();
    soundboard_reset(pccore_config.sound_board);
    hdbios_reset();
}

void devices_bind_all() {
    memmap_select_rom(pccore_config.is_epson());
    // Taken from the device's own state, so after a state load the mapping follows the mode that
    // was saved.
    memmap_select_vram_mode(vramctl.vram_mode);
    text_memory_bind();
    if constexpr (is_pc9821) vram256_map_linear();
    // Has to come before the binds below: they attach to the fresh port pages, and a routine
    // attached earlier would be lost.
    ioport_create();
    ioport_bind_all();
    cbus_bind_all();
    soundboard_bind();
}
