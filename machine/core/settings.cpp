/*
 * Turns the user's settings into the configuration that the machine runs on. `pccore_apply_config`
 * reads `machine_config`, brings clock, model and memory size into range and replaces
 * `pccore_config` as a whole, so later edits to the settings do not reach it until the next call.
 * `pccore_config_is_valid` tests the relations that this derivation establishes.
 */
#include "machine/core/settings.h"

#include <algorithm>

#include "support/files.h"
#include "support/path.h"
#include "support/sjis.h"

machine_settings machine_config;
uint32_t settings_changed_flags;
pccore_configuration pccore_config;

namespace {

constexpr uint32_t option_pc9861k = 0x01;
constexpr uint32_t option_always_set = 0x02;

machine_model model_named(std::string_view name) {
    if (sjis_equal_nocase(name, "VM")) return machine_model::vm;
    if (sjis_equal_nocase(name, "EPSON")) return machine_model::epson;
    return machine_model::vx;
}

}  // namespace

void pccore_apply_config() {
    const machine_settings& settings = machine_config;
    // The midpoint is 2227200 Hz, so a base clock that matches neither family goes to the nearer
    // one: 2000000 becomes 1996800.
    const bool is_8mhz = settings.clk_base < (base_clock_8mhz_family + base_clock_10mhz_family) / 2;

    // Fields not set below end as 0, `rom_flags` among them, so a ROM's flag has to be set after
    // this call.
    pccore_configuration config{};
    config.base_clock_hz = is_8mhz ? base_clock_8mhz_family : base_clock_10mhz_family;
    config.clock_multiple = std::clamp(settings.clk_mult, 1u, max_clock_multiple);
    config.clock_select = bits_if(is_8mhz, clock_select_8mhz);
    config.model = model_named(settings.pc_model);
    config.disk_interfaces = bits_if(dip::internal_hard_disk.is_off(), interface_ide);
    // A V30 addresses only 1 MB, so it gets no extended memory whatever the setting says.
    config.extmem_mb = dip::v30_processor.is_off() ? 0 : std::min(settings.ExMemory, max_extmem_mb);
    config.dip_switch_12 = make_word(settings.DIPswtch[0], settings.DIPswtch[1]);
    config.dip_switch_3 = settings.DIPswtch[2];
    config.sound_board = static_cast<soundboard_type>(settings.SNDboard);
    config.options = bits_if(settings.pc9861_e, option_pc9861k) | option_always_set;
    config.cpu_clock_hz = config.base_clock_hz * config.clock_multiple;
    pccore_config = config;
}

bool pccore_config_is_valid() {
    using enum machine_model;
    // The multiple is checked before it is used in the product, which at most is 2457600 * 32 and
    // fits in 32 bits.
    const pccore_configuration& config = pccore_config;
    return config.base_clock_hz ==
               (config.is_8mhz_family() ? base_clock_8mhz_family : base_clock_10mhz_family) &&
           config.clock_multiple >= 1 && config.clock_multiple <= max_clock_multiple &&
           config.cpu_clock_hz == config.base_clock_hz * config.clock_multiple &&
           (config.model == vm || config.model == vx || config.model == epson) &&
           config.extmem_mb <= max_extmem_mb;
}

std::string pccore_data_file_path(std::string_view name) {
    return machine_config.biospath.empty() ? progdir_path(name) : path_join(machine_config.biospath, name);
}
