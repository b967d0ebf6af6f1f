/*
 * Holds the table that says what a saved state consists of. A row joins a section's name to a view
 * of live data, to routines, or to both, and statefile.cpp walks the rows to save and looks them
 * up by name to check and load. Plain records are copied as they lie in memory, so a change to the
 * layout of such a structure changes the file as well. State that is spread over several places,
 * varies in size or needs work after reading goes through routines instead.
 */
#include "machine/system/statefile_sections.h"

#include "audio/boards/amd98.h"
#include "audio/boards/fmboard_section.h"
#include "audio/boards/musicgen.h"
#include "audio/chips/buzzer.h"
#include "audio/midi/mpu98ii.h"
#include "cpu/cpu.h"
#include "display/hardware/cgrom.h"
#include "display/hardware/crtc.h"
#include "display/hardware/egc.h"
#include "display/hardware/gdc/gdc.h"
#include "display/hardware/gdc/gdc_palette.h"
#include "display/hardware/vram.h"
#include "display/render/tplane.h"
#include "machine/board/calendar.h"
#include "machine/board/command_port.h"
#include "machine/board/control/artic.h"
#include "machine/board/control/cpu_port.h"
#include "machine/board/control/ems.h"
#include "machine/board/control/nec_port.h"
#include "machine/board/input/keystat.h"
#include "machine/board/input/mouse.h"
#include "machine/board/pit.h"
#include "machine/board/serial/pc9861k.h"
#include "machine/board/serial/rs232c.h"
#include "machine/board/system_port.h"
#include "machine/board/upd4990.h"
#include "machine/core/dmac.h"
#include "machine/core/event.h"
#include "machine/core/pic.h"
#include "machine/system/statefile_core.h"
#include "machine/system/statefile_tags.h"
#include "storage/disk/sasi.h"
#include "storage/disk/scsi.h"
#include "storage/floppy/fdc.h"
#include "storage/hostdrive/hostdrv.h"
#include "storage/image_sections.h"

namespace {

// Makes the row for the far end of a connection. The link is a template argument, so the two
// lambdas need no capture and each instance is tied to one link object.
template <comm_link& Link>
statefile_section_entry link_section(std::string_view name) {
    // There is no record and no check here: statefile_check accepts such a section by its name and
    // version, and the sizes inside are tested on loading.
    return {.name = name,
            .save = [](statefile_handle& section) { return statefile_save_link(section, Link); },
            .load = [](statefile_handle& section) { return statefile_load_link(section, Link); }};
}

}  // namespace

// A row with neither a record nor a writer is one that this machine lacks.
std::span<const statefile_section_entry> statefile_sections() {
    // The first row has to stay the configuration: a file must begin with that name, and it is
    // loaded before the reset that sizes the machine. The fields are name, record, validity test,
    // writer, loader and check. CPU286 gives both a record and routines, because its size
    // identifies the program while the routines also restart the mixer's clock. KEYSTAT is saved
    // as a record but has its own loader, which restores the lamps. GDC1 and VRAMCTRL save only
    // the front part of their structures, so fields placed behind that limit are not stored.
    static const statefile_section_entry sections[] = {
        {"PCCORE", bytes_of(pccore_config), pccore_config_is_valid},
        {"CPU286", bytes_of(cpu_state), [] { return cpu_state_is_valid() && event_clocks_are_valid(); },
         statefile_save_processor, statefile_load_processor},
        {"MEMORY", {}, nullptr, statefile_save_memory, statefile_load_memory, statefile_check_memory},
        {"EXTMEM", {}, nullptr, statefile_save_extmem, statefile_load_extmem},
        {"VRAMEX", is_pc9821 ? vram256 : byte_span{}},
        {"ARTIC", bytes_of(artic)},
        {"CGROM", bytes_of(cgrom), cgrom_state_is_valid},
        {"CGWINDOW", bytes_of(cgwin), cgwin_state_is_valid},
        {"CRTC", bytes_of(grcg), grcg_state_is_valid},
        {"CRTC2", bytes_of(crtc_regs), crtc_regs_are_valid},
        {"DMAC", {}, dmac_state_is_valid, statefile_save_dmac, statefile_load_dmac},
        {"EGC", bytes_of(egc), egc_state_is_valid},
        {"EPSON", {}, nullptr, statefile_save_epson, statefile_load_epson},
        {"FDC", bytes_of(fdc), fdc_state_is_valid},
        {"EMSIO", bytes_of(ems)},
        {"GDC1", bytes_of(gdc).first(gdc_saved_size), gdc_state_is_valid},
        {"GDC2", bytes_of(gdc_display_flags), [] { return gdc_display_flags.is_valid(); }},
        {"PIT", bytes_of(pit), pit_state_is_valid},
        {"MOUSE", bytes_of(mouse), mouse_state_is_valid},
        {"NECIO", bytes_of(necio)},
        {"NMIIO", bytes_of(nmi)},
        {"VKZSYSPORT", bytes_of(vkzsysport), vkzsysport_state_is_valid},
        {"PIC", bytes_of(pic), pic_state_is_valid},
        {"RS232C", bytes_of(rs232c), rs232c_state_is_valid},
        {"SYSTEMPORT", bytes_of(sysport_c)},
        {"uPD4990", bytes_of(upd4990), upd4990_state_is_valid},
        {"VRAMCTRL", bytes_of(vramctl).first(vramctl_saved_size), vramctl_state_is_valid},
        {"TEXTRAM", bytes_of(text_blink_state)},
        {"GAIJI", {}, nullptr, cgrom_save_user_characters, cgrom_load_user_characters},
        {"EVENT", {}, nullptr, statefile_save_events, statefile_load_events},
        {"CALENDAR", bytes_of(calendar)},
        {"KEYSTAT", bytes_of(keystat), nullptr, nullptr, statefile_load_keystat},
        {"PALEVENT", bytes_of(palette_event_list), palette_events_are_valid},
        {"MPU98II", bytes_of(mpu98ii), mpu98ii_state_is_valid},
        link_section<mpu98ii_link>("CMMPU98"),
        link_section<rs232c_link>("CMRS232C"),
        {"FDD", {}, nullptr, statefile_save_floppies, statefile_load_floppies, statefile_check_floppies},
        {"SXSI", {}, nullptr, statefile_save_units, statefile_load_units, statefile_check_units},
        {"FMBOARD", {}, nullptr, fmboard_section_save, fmboard_section_load},
        {"BEEP", bytes_of(beep), buzzer_state_is_valid},
        {"MUSICGEN", bytes_of(musicgen), musicgen_state_is_valid},
        {"AMD98", bytes_of(amd98)},
        {"SASI", bytes_of(sasi), sasi_state_is_valid},
        {"SCSI", bytes_of(scsi), scsi_state_is_valid},
        {"PC9861K", bytes_of(pc9861k), pc9861k_state_is_valid},
        {"HOSTDRV", {}, nullptr, hostdrv_state_save, hostdrv_state_load},
    };
    // The table is static, so the returned span stays valid after the call. The records are views,
    // not copies: a save sees the values of that moment, and a load writes straight into the
    // devices.
    return sections;
}
