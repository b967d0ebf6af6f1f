/*
 * Runs the machine for the front end: start-up, hard reset, single video frames and shutdown. A
 * frame is driven by events: pccore_run_frame schedules the start of the retrace, that event
 * schedules its end, and the second event clears the flag that keeps the processor loop going.
 * Requests for a reset or a new mixer are only flags; the first is acted on between frames, the
 * second inside the next hard reset. pccore_startup has to run before the other calls.
 */
#include "machine/system/pccore.h"

#include <utility>

#include "audio/midi/mpu98ii.h"
#include "audio/mixer.h"
#include "cpu/cpu.h"
#include "display/font/font.h"
#include "display/hardware/gdc/gdc.h"
#include "display/hardware/vram.h"
#include "display/render/frame.h"
#include "display/render/palette.h"
#include "machine/bios/bios.h"
#include "machine/bios/crt/crt.h"
#include "machine/board/calendar.h"
#include "machine/board/control/artic.h"
#include "machine/board/input/mouse.h"
#include "machine/board/printer.h"
#include "machine/board/serial/pc9861k.h"
#include "machine/board/serial/rs232c.h"
#include "machine/core/event.h"
#include "machine/core/frametime.h"
#include "machine/core/host.h"
#include "machine/core/ioport.h"
#include "machine/core/memory.h"
#include "machine/core/pic.h"
#include "machine/system/devices.h"
#include "machine/system/sound_setup.h"
#include "storage/disk/sxsi.h"
#include "storage/drive_manager.h"
#include "storage/floppy/seek_sound.h"
#include "storage/hostdrive/hostdrv.h"

bool pccore_reset_request;
bool pccore_sound_rebuild;

namespace {

// Set by pccore_run_frame and cleared by pccore_vsync_end_event; run_until_frame_ends watches
// nothing else.
bool pccore_frame_active;

void clear_guest_memory() {
    constexpr uint32_t font_area_cleared = 32 * kilobyte;
    for (const byte_span area : {memory_range(0, mem::low_memory_end),
                                 memory_range(mem::second_bank + mem::plane_b, 3 * mem::plane_size),
                                 memory_range(mem::second_bank + mem::plane_e, mem::plane_size),
                                 memory_range(mem::font_image, font_area_cleared)})
        std::fill_n(area.data(), area.size(), uint8_t{0});
    // The switches are written after the clearing, so that it cannot wipe them. They are numbered
    // from 1: the first element of MEMswtch goes to switch 1.
    for (unsigned number = 1; const uint8_t value : machine_config.MEMswtch) memory_switch(number++) = value;
}

void reset_processor() {
    constexpr uint16_t every_block = 0xFFFF;
    cpu_power_on_reset();
    extmem_alloc(pccore_config.extmem_mb * megabyte);
    cpu_type = bits_if(dip::v30_processor.is_off(), cpu_type_v30);
    if (pccore_config.is_epson()) ram_write_mask = every_block;
}

// The disks that are there decide which adapters the machine has.
void fit_hard_disks() {
    constexpr uint8_t third_ide_unit = 2;
    if (!dip::internal_hard_disk.is_off()) sxsi_set_device(third_ide_unit, sxsi_device::none);
    drivemgr_attach_hds();
    uint8_t& interfaces = pccore_config.disk_interfaces;
    // Both bits are in the mask but only the SASI bit is in the value, so SASI is switched on and
    // IDE off together. The SCSI bit below is only ever added.
    if (sxsi_only_sasi_disks()) copy_bits(interfaces, interface_sasi | interface_ide, interface_sasi);
    if (sxsi_scsi_in_use()) interfaces |= interface_scsi;
}

// A pass serves interrupts first, then a pending processor reset, then runs instructions. With no
// clocks left the slice is skipped, but event_advance still runs; the loop needs it, because it
// ends only through an event.
void run_until_frame_ends() {
    while (pccore_frame_active) {
        pic_dispatch();
        if (cpu_state.reset_request) cpu_reset_keep_clock();
        if (cpu_clocks_left > 0) cpu_run_slice();
        event_advance();
    }
}

}  // namespace

void pccore_startup() {
    cpu_init_tables();
    display_startup();
    sxsi_table_init();
    fontrom_init_semigraphics();
    fontrom_load(machine_config.fontfile, true);
    fdd_table_reset();
    pccore_sound_setup();
}

void pccore_hard_reset() {
    audioout_stop();
    // The exchange clears the request as it reads it, so one change of settings rebuilds the mixer
    // once. The output has been stopped before the old mixer goes.
    if (std::exchange(pccore_sound_rebuild, false)) {
        pccore_sound_release();
        pccore_sound_setup();
    }

    clear_guest_memory();
    // Comes before the steps that read pccore_config: the size of extended memory, the Epson write
    // mask, the disk interfaces and the choice of ROM.
    pccore_apply_config();
    event_clear_all();
    reset_processor();
    fit_hard_disks();

    crtbios_clear_text(' ', white_text);
    devices_reset_all();
    devices_bind_all();

    seeksnd_reset();
    calendar_init();
    vramctl_reset();
    palette_rebuild(true);
    bios_rom_build();

    // Only these two marks survive a reset; other pending changes are dropped.
    settings_changed_flags &= changed::setting | changed::window;
    titlebar_reset_rate();
    close_hostdrv();
    frametime_reset();
    audioout_play();
}

void pccore_run_frame(bool draw) {
    pccore_draw_enabled = draw;
    audioout_poll();
    mouse_frame_sample();
    palette_events_begin_frame();

    vramctl_set_waits(frame_period::display);
    gdc.vsync_status = 0;
    pccore_frame_active = true;
    // Timed from when the previous frame event was due and not from now, so that a late event does
    // not lengthen the frames that follow.
    event_schedule(event_id::frame, gdc.display_clocks, pccore_vsync_start_event, event_from::previous_due);
    run_until_frame_ends();

    artic_frame_update();
    mpu98ii_midi_in();
    drivemgr_tick();
    calendar_advance_frame();
    mix_catch_up();

    // The guest's switches are copied to the settings before the reset, because clear_guest_memory
    // wipes memory and refills the switches from those settings.
    if (std::exchange(pccore_reset_request, false)) {
        pccore_store_memswitch();
        pccore_hard_reset();
    }
}

void pccore_vsync_start_event() {
    vramctl_set_waits(frame_period::retrace);
    gdc_begin_retrace();
    event_schedule(event_id::frame, gdc.retrace_clocks, pccore_vsync_end_event, event_from::previous_due);
    // DispSync chooses the edge at which the picture is drawn: here, as the retrace starts, or in
    // pccore_vsync_end_event. Either way a frame asks for one drawing.
    if (machine_config.DispSync) pccore_draw_frame();
}

void pccore_vsync_end_event() {
    gdc_end_retrace();
    pccore_frame_active = false;
    if (!machine_config.DispSync) pccore_draw_frame();
}

void pccore_store_memswitch() {
    for (unsigned number = 1; uint8_t & setting : machine_config.MEMswtch) {
        const uint8_t value = memory_switch(number++);
        // Stores the guest's value and compares it with the old one in a single step; the settings
        // are marked as changed only when a switch really differs.
        if (std::exchange(setting, value) != value) settings_changed_flags |= changed::setting;
    }
}

void pccore_shutdown() {
    close_hostdrv();
    pccore_sound_release();
    drivemgr_eject_all();
    ioport_destroy();
    pc9861k_release_ports();
    mpu98ii_shutdown();
    rs232c_link.release();
    printer_reset();
    sxsi_table_term();
    extmem_release();
}
