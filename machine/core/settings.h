// The user's settings for the machine, and what each reset derives from them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/core/variant.h"
#include "support/bits.h"

inline constexpr uint32_t base_clock_8mhz_family = 1996800;
inline constexpr uint32_t base_clock_10mhz_family = 2457600;
inline constexpr uint32_t max_clock_multiple = 32;
inline constexpr uint8_t max_extmem_mb = is_pc9821 ? 63 : 13;

enum class soundboard_type : uint32_t {
    none = 0x00,
    pc9801_14 = 0x01,
    pc9801_26 = 0x02,
    pc9801_86 = 0x04,
    pc9801_26_86 = 0x06,
    pc9801_118 = 0x08,
    chibi_oto = 0x14,
    speak = 0x20,
    spark = 0x40,
    amd98 = 0x80,
};

// What the keys that can stand in for a joystick do.
enum class key_joystick_mode : uint8_t { keys, joystick1, joystick2, mouse };

// Bits of `locked_keys`: modifier keys that stay down until they are pressed again.
inline constexpr uint8_t lock_shift = 0x01;
inline constexpr uint8_t lock_ctrl = 0x02;
inline constexpr uint8_t lock_grph = 0x04;

// Fields are named as their profile keys, and start at their defaults.
struct machine_settings {
    // Files and folders
    std::string fontfile;
    std::string biospath;  // ROMs and data files; empty for the program's folder
    std::string hdrvroot;  // the host drive's folder
    uint8_t hdrv_acc = 0;  // bit 1: the guest may write there

    // System
    std::string pc_model = "VX";  // or "VM", "EPSON"
    uint32_t clk_base = base_clock_10mhz_family;
    uint32_t clk_mult = 4;
    std::array<uint8_t, 3> DIPswtch{0x3E, 0x73, 0x7B};
    std::array<uint8_t, 8> MEMswtch{0x48, 0x05, 0x04, 0x00, 0x01, 0x00, 0x00, 0x6E};
    uint8_t ExMemory = 1;   // megabytes
    bool ITF_WORK = true;   // run the initial test firmware at power-on
    bool calendar = false;  // the guest sees the host's clock

    // Disks
    std::array<std::string, 2> HDDFILE;  // HDD1FILE and HDD2FILE
    std::array<std::string, 4> SCSIHDD;  // SCSIHDD0 to SCSIHDD3
    uint8_t FDDRIVE = 0b0011;            // FDDRIVE1 to FDDRIVE4: a bit for each drive that is fitted
    bool USE144FD = false;
    bool Seek_Snd = true;
    uint8_t Seek_Vol = 80;  // 0-100

    // Sound
    uint16_t SampleHz = 22050;
    uint16_t Latencys = 500;  // milliseconds
    uint8_t SNDboard = static_cast<uint8_t>(soundboard_type::pc9801_86);
    uint8_t BEEP_vol = 3;
    bool xspeaker = false;  // exchange left and right
    std::array<uint8_t, 6> SND14vol{0x0C, 0x0C, 0x08, 0x06, 0x03, 0x0C};
    uint8_t opt26BRD = 0xD1;  // jumpers and switches of the boards
    uint8_t opt86BRD = 0x7F;
    uint8_t optSPBRD = 0xD1;
    uint8_t optSPBVR = 0;  // Speak board: FM cross-mix flags and level
    uint8_t optSPBVL = 0;
    bool optSPB_X = true;  // Speak and Spark boards: exchange left and right
    uint8_t optMPU98 = 0x82;
    uint8_t volume_F = 64;  // 0-128: FM, PSG, ADPCM, PCM, rhythm
    uint8_t volume_S = 64;
    uint8_t volume_A = 64;
    uint8_t volume_P = 64;
    uint8_t volume_R = 64;

    // Input
    bool btnRAPID = false;  // joystick rapid fire
    bool btn_MODE = false;  // joystick buttons exchanged
    bool MS_RAPID = false;  // mouse rapid fire

    // Display
    std::array<uint8_t, 6> VRAMwait{1, 1, 6, 1, 8, 1};  // text, graphics, charger: each {display, retrace}
    bool DispSync = true;                               // draw at the start of the retrace, not its end
    bool Real_Pal = false;                              // show palette changes within a frame
    uint8_t RPal_tim = 32;
    bool uPD72020 = false;
    uint8_t GRCG_EGC = 2;  // 0 none, 1 GRCG, 2 GRCG with the CG window, 3 EGC
    bool color16b = true;
    bool skipline = false;
    uint16_t skplight = 64;
    uint8_t LCD_MODE = 0;  // bit 0 LCD colours, bit 1 reversed
    uint32_t BG_COLOR = 0x000000;
    uint32_t FG_COLOR = 0xFFFFFF;

    // PC-9861K serial board: fitted, switches, jumpers
    bool pc9861_e = false;
    std::array<uint8_t, 3> pc9861_s{0x17, 0x04, 0x1F};
    std::array<uint8_t, 6> pc9861_j{0x0C, 0x0C, 0x02, 0x10, 0x3F, 0x3F};

    // Set from the menus and not kept in the profile
    key_joystick_mode key_joystick = key_joystick_mode::keys;
    uint8_t locked_keys = 0;
};
extern machine_settings machine_config;

// One DIP switch. The hardware numbers banks and switches from 1; a switch that is off reads as 1.
struct dip_switch {
    uint8_t bank;
    uint8_t number;

    uint8_t& byte() const { return machine_config.DIPswtch[bank - 1]; }
    bool is_off() const { return bit_is_set(byte(), number - 1); }
    void set_off(bool off) const { set_bits(byte(), bit(number - 1), off); }
};

// Named for what holds while the switch is off.
namespace dip {
inline constexpr dip_switch standard_display{1, 1};  // 15 kHz rather than 24 kHz
inline constexpr dip_switch no_plasma_display{1, 3};
inline constexpr dip_switch serial_clock_0{1, 5};
inline constexpr dip_switch serial_clock_1{1, 6};
inline constexpr dip_switch basic_graphics{1, 8};
inline constexpr dip_switch text_40_columns{2, 3};
inline constexpr dip_switch text_20_rows{2, 4};
inline constexpr dip_switch internal_hard_disk{2, 6};
inline constexpr dip_switch gdc_at_2_5mhz{2, 8};
inline constexpr dip_switch v30_processor{3, 8};
}  // namespace dip

// Bits of `settings_changed_flags`. The first two have the profile written at exit and outlive a reset.
namespace changed {
inline constexpr uint32_t setting = 0x001;
inline constexpr uint32_t window = 0x002;
inline constexpr uint32_t clock = 0x004;
inline constexpr uint32_t sampling_rate = 0x008;
inline constexpr uint32_t sound_buffer = 0x010;
inline constexpr uint32_t midi_device = 0x020;
inline constexpr uint32_t sound_board = 0x040;
inline constexpr uint32_t title = 0x080;
inline constexpr uint32_t hard_disk = 0x100;
inline constexpr uint32_t memory = 0x200;
inline constexpr uint32_t serial = 0x400;
}  // namespace changed
extern uint32_t settings_changed_flags;

enum class machine_model : uint8_t { vm = 0x01, vx = 0x02, epson = 0x81 };

// Bits of `disk_interfaces`.
inline constexpr uint8_t interface_sasi = 0x01;
inline constexpr uint8_t interface_scsi = 0x02;
inline constexpr uint8_t interface_ide = 0x04;

inline constexpr uint8_t clock_select_8mhz = 0x20;
inline constexpr uint8_t rom_flag_bios_file = 0x01;  // "bios.rom" was loaded

// The machine as the last reset built it.
struct pccore_configuration {
    uint32_t base_clock_hz;
    uint32_t clock_multiple;
    uint8_t clock_select;  // clock_select_8mhz or 0
    machine_model model;
    uint8_t disk_interfaces;
    uint8_t extmem_mb;
    uint16_t dip_switch_12;
    uint8_t dip_switch_3;
    uint8_t rom_flags;
    soundboard_type sound_board;
    uint32_t options;
    uint32_t cpu_clock_hz;

    bool is_epson() const { return model == machine_model::epson; }
    bool is_8mhz_family() const { return clock_select == clock_select_8mhz; }
};
static_assert(sizeof(pccore_configuration) == 28);  // saved byte for byte
extern pccore_configuration pccore_config;

void pccore_apply_config();
[[nodiscard]] bool pccore_config_is_valid();

// The path of a ROM image or another data file.
std::string pccore_data_file_path(std::string_view name);
