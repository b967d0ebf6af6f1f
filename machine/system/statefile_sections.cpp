#include "machine/system/statefile_sections.h"

#include "audio/chips/buzzer.h"
#include "cpu/cpu.h"
#include "machine/board/calendar.h"
#include "machine/board/command_port.h"
#include "machine/board/control/artic.h"
#include "machine/board/control/cpu_port.h"
#include "machine/board/control/ems.h"
#include "machine/board/control/nec_port.h"
#include "machine/board/keystat.h"
#include "machine/board/mouse.h"
#include "machine/board/pc9861k.h"
#include "machine/board/pit.h"
#include "machine/board/rs232c.h"
#include "machine/board/system_port.h"
#include "machine/board/upd4990.h"
#include "machine/core/dmac.h"
#include "machine/core/event.h"
#include "machine/core/pic.h"
#include "machine/system/statefile_core.h"
#include "machine/system/statefile_tags.h"

namespace {

template <comm_link& Link>
statefile_section_entry link_section(std::string_view name) {
    return {.name = name,
            .save = [](statefile_handle& section) { return statefile_save_link(section, Link); },
            .load = [](statefile_handle& section) { return statefile_load_link(section, Link); }};
}

}  // namespace

// A row with neither a record nor a writer is one that this machine lacks.
std::span<const statefile_section_entry> statefile_sections() {
    static const statefile_section_entry sections[] = {
        {"PCCORE", bytes_of(pccore_config), pccore_config_is_valid},
        {"CPU286", bytes_of(cpu_state), [] { return cpu_state_is_valid() && event_clocks_are_valid(); }},
        {"MEMORY", {}, nullptr, statefile_save_memory, statefile_load_memory, statefile_check_memory},
        {"EXTMEM", {}, nullptr, statefile_save_extmem, statefile_load_extmem},
        {"ARTIC", bytes_of(artic)},
        {"DMAC", {}, dmac_state_is_valid, statefile_save_dmac, statefile_load_dmac},
        {"EPSON", {}, nullptr, statefile_save_epson, statefile_load_epson},
        {"EMSIO", bytes_of(ems)},
        {"PIT", bytes_of(pit), pit_state_is_valid},
        {"MOUSE", bytes_of(mouse), mouse_state_is_valid},
        {"NECIO", bytes_of(necio)},
        {"NMIIO", bytes_of(nmi)},
        {"VKZSYSPORT", bytes_of(vkzsysport), vkzsysport_state_is_valid},
        {"PIC", bytes_of(pic), pic_state_is_valid},
        {"RS232C", bytes_of(rs232c), rs232c_state_is_valid},
        {"SYSTEMPORT", bytes_of(sysport_c)},
        {"uPD4990", bytes_of(upd4990), upd4990_state_is_valid},
        {"EVENT", {}, nullptr, statefile_save_events, statefile_load_events},
        {"CALENDAR", bytes_of(calendar)},
        {"KEYSTAT", bytes_of(keystat), nullptr, nullptr, statefile_load_keystat},
        link_section<rs232c_link>("CMRS232C"),
        {"BEEP", bytes_of(beep), buzzer_state_is_valid},
        {"PC9861K", bytes_of(pc9861k), pc9861k_state_is_valid},
    };
    return sections;
}
