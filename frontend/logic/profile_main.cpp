/*
 * Builds the profile's main table by tying each key to the live setting it stands for. The group
 * functions return their own rows, and profile_main_table moves these, group by group, into one
 * vector. A row holds the address of a field in a global settings object, not a copy, so parsing
 * through a row changes the setting itself and formatting reads its present value. The order of
 * the groups, and of the rows within them, is the order in which the keys are written. Rows marked
 * read_only still accept a value from the profile, but profile_format gives nothing for them.
 */
#include "frontend/logic/profile_main.h"

#include <algorithm>
#include <iterator>

#include "machine/core/settings.h"

namespace {

using key_list = std::vector<profile_key>;

// Rows take the addresses of members through these two references, so a finished table points into
// the global objects and stays tied to them after the functions here have returned.
constexpr machine_settings& machine = machine_config;
constexpr frontend_settings& front = frontend_config;

// These rows draw on three objects: the front end's settings, its recent folders and the machine's
// settings. A text row without a capacity gets path_capacity, which suits the folders and files;
// only the title names its own. The row for vkzwinid needs no read_only() here because
// profile_identifier already applies it.
key_list window_and_folder_keys() {
    // The capacity of a text row includes the terminator, so 256 leaves 255 bytes for the title
    // itself.
    constexpr size_t title_capacity = 256;
    recent_paths& folders = frontend_folders;
    return {
        profile_text("vkztitle", front.vkztitle, title_capacity).read_only(),
        profile_identifier("vkzwinid", front.vkzwinid),
        profile_number("WindposX", front.WindposX),
        profile_number("WindposY", front.WindposY),
        profile_number("paddingx", front.paddingx).read_only(),
        profile_number("paddingy", front.paddingy).read_only(),
        profile_bool("Win_Snap", front.Win_Snap),

        profile_text("FDfolder", folders.FDfolder),
        profile_text("HDfolder", folders.HDfolder),
        profile_text("bmap_Dir", folders.bmap_Dir),
        profile_text("fontfile", machine.fontfile),
        profile_text("biospath", machine.biospath).read_only(),
        profile_text("hdrvroot", machine.hdrvroot).read_only(),
        profile_number("hdrv_acc", machine.hdrv_acc).read_only(),
    };
}

// The digits in the disk keys follow two conventions. HDD1FILE and HDD2FILE count from one and
// stand for HDDFILE[0] and HDDFILE[1], while SCSIHDD0 to SCSIHDD3 count from zero and match their
// indices. Keep the pairs as they are, or existing profiles would attach their images to other
// drives.
key_list machine_keys() {
    // Terminator included, so a model name has at most seven bytes.
    constexpr size_t model_capacity = 8;
    return {
        profile_text("pc_model", machine.pc_model, model_capacity),
        profile_number("clk_base", machine.clk_base),
        profile_number("clk_mult", machine.clk_mult),
        profile_bytes("DIPswtch", machine.DIPswtch),
        profile_bytes("MEMswtch", machine.MEMswtch),
        profile_number("ExMemory", machine.ExMemory),
        profile_bool("ITF_WORK", machine.ITF_WORK).read_only(),

        profile_text("HDD1FILE", machine.HDDFILE[0]),
        profile_text("HDD2FILE", machine.HDDFILE[1]),
        profile_text("SCSIHDD0", machine.SCSIHDD[0]),
        profile_text("SCSIHDD1", machine.SCSIHDD[1]),
        profile_text("SCSIHDD2", machine.SCSIHDD[2]),
        profile_text("SCSIHDD3", machine.SCSIHDD[3]),
    };
}

// The choice between profile_hex and profile_number is part of the profile's format. The text 10
// means sixteen in a hex row and ten in a number row, so changing a row's kind would give existing
// profiles another meaning. For a number row the signedness comes from the field's type, so
// changing that type can change the row's kind too.
key_list sound_keys() {
    return {
        profile_number("SampleHz", machine.SampleHz),
        profile_number("Latencys", machine.Latencys),
        profile_hex("SNDboard", machine.SNDboard),
        profile_number("BEEP_vol", machine.BEEP_vol),
        profile_bool("xspeaker", machine.xspeaker).read_only(),
        profile_bytes("SND14vol", machine.SND14vol),
        profile_hex("opt26BRD", machine.opt26BRD),
        profile_hex("opt86BRD", machine.opt86BRD),
        profile_hex("optSPBRD", machine.optSPBRD),
        profile_hex("optSPBVR", machine.optSPBVR),
        profile_number("optSPBVL", machine.optSPBVL),
        profile_bool("optSPB_X", machine.optSPB_X),
        profile_hex("optMPU98", machine.optMPU98),
        profile_number("volume_F", machine.volume_F),
        profile_number("volume_S", machine.volume_S),
        profile_number("volume_A", machine.volume_A),
        profile_number("volume_P", machine.volume_P),
        profile_number("volume_R", machine.volume_R),
        profile_bool("Seek_Snd", machine.Seek_Snd),
        profile_number("Seek_Vol", machine.Seek_Vol),
    };
}

// Neighbouring rows may belong to different objects: Mouse_sw, backgrnd, DspClock, s_NOWAIT and
// SkpFrame are front-end settings, the others here belong to the machine. The grouping only fixes
// the order of the keys, so a row can move to another object without moving in the table.
key_list mouse_and_display_keys() {
    return {
        profile_bool("btnRAPID", machine.btnRAPID),
        profile_bool("btn_MODE", machine.btn_MODE),
        profile_bool("Mouse_sw", front.Mouse_sw),
        profile_bool("MS_RAPID", machine.MS_RAPID),

        profile_number("backgrnd", front.backgrnd),
        profile_bytes("VRAMwait", machine.VRAMwait),
        profile_number("DspClock", front.DspClock),
        profile_bool("DispSync", machine.DispSync),
        profile_bool("Real_Pal", machine.Real_Pal),
        profile_number("RPal_tim", machine.RPal_tim),
        profile_bool("s_NOWAIT", front.s_NOWAIT),
        profile_number("SkpFrame", front.SkpFrame),

        profile_bool("uPD72020", machine.uPD72020),
        profile_number("GRCG_EGC", machine.GRCG_EGC),
        profile_bool("color16b", machine.color16b),
        profile_bool("skipline", machine.skipline),
        profile_number("skplight", machine.skplight),
        profile_number("LCD_MODE", machine.LCD_MODE),
        profile_hex("BG_COLOR", machine.BG_COLOR).read_only(),
        profile_hex("FG_COLOR", machine.FG_COLOR).read_only(),
    };
}

// The four FDDRIVE keys share one byte, and each stands for a single bit whose number is one below
// the key's digit. FDDRIVE3 is bit 2, with the value 4, and all four set make 0x0f. The keyboard
// row is never written either, which profile_keyboard sees to.
key_list device_keys() {
    return {
        profile_bool("pc9861_e", machine.pc9861_e),
        profile_bytes("pc9861_s", machine.pc9861_s),
        profile_bytes("pc9861_j", machine.pc9861_j),
        profile_bool("calendar", machine.calendar),
        profile_bool("USE144FD", machine.USE144FD),
        profile_bit("FDDRIVE1", machine.FDDRIVE, 0).read_only(),
        profile_bit("FDDRIVE2", machine.FDDRIVE, 1).read_only(),
        profile_bit("FDDRIVE3", machine.FDDRIVE, 2).read_only(),
        profile_bit("FDDRIVE4", machine.FDDRIVE, 3).read_only(),

        profile_keyboard("keyboard", front.keyboard),
        profile_number("F12_COPY", front.F12_COPY),
        profile_bool("Joystick", front.Joystick),
        profile_bytes("Joy1_btn", front.Joy1_btn),
    };
}

// A key's text is what ties a row to its line in the profile, so a key such as comfirm_ must keep
// its exact spelling even if the field behind it is renamed. The keys of the whole table are eight
// characters long.
key_list desktop_keys() {
    return {
        profile_number("clocknow", front.clocknow),
        profile_number("clockfnt", front.clockfnt),
        profile_hex("clock_up", front.clock_up).read_only(),
        profile_hex("clock_dn", front.clock_dn).read_only(),
        profile_bool("use_sstp", front.use_sstp),
        profile_number("sstpport", front.sstpport),
        profile_bool("comfirm_", front.comfirm_),
        profile_hex("shortcut", front.shortcut),
    };
}

// Each serial port has the same six rows, and the digit in the key is one above the index, so
// com1port is com[0].port and com3mdef is com[2].define_file. A field added for one port needs a
// row for the other two as well. Device and module names have capacities of their own, while the
// definition files are paths and take the default.
key_list port_keys() {
    return {
        profile_text("mpu98map", front.mpu.midi_out, midi_device_name_capacity),
        profile_text("mpu98min", front.mpu.midi_in, midi_device_name_capacity),
        profile_text("mpu98mdl", front.mpu.module, midi_module_name_capacity),
        profile_text("mpu98def", front.mpu.define_file),

        profile_number("com1port", front.com[0].port),
        profile_number("com1para", front.com[0].mode),
        profile_number("com1_bps", front.com[0].speed),
        profile_text("com1mmap", front.com[0].midi_out, midi_device_name_capacity),
        profile_text("com1mmdl", front.com[0].module, midi_module_name_capacity),
        profile_text("com1mdef", front.com[0].define_file),

        profile_number("com2port", front.com[1].port),
        profile_number("com2para", front.com[1].mode),
        profile_number("com2_bps", front.com[1].speed),
        profile_text("com2mmap", front.com[1].midi_out, midi_device_name_capacity),
        profile_text("com2mmdl", front.com[1].module, midi_module_name_capacity),
        profile_text("com2mdef", front.com[1].define_file),

        profile_number("com3port", front.com[2].port),
        profile_number("com3para", front.com[2].mode),
        profile_number("com3_bps", front.com[2].speed),
        profile_text("com3mmap", front.com[2].midi_out, midi_device_name_capacity),
        profile_text("com3mmdl", front.com[2].module, midi_module_name_capacity),
        profile_text("com3mdef", front.com[2].define_file),
    };
}

// A read-only option here can be set by editing the profile, but a change made while running is
// not written back through this table. Dropping read_only() from a row is enough to have it
// written.
key_list option_keys() {
    return {
        profile_bool("force400", front.force400).read_only(),
        profile_bool("e_resume", front.e_resume),
        profile_bool("STATSAVE", front.STATSAVE).read_only(),
        profile_number("windtype", front.windtype),
        profile_bool("toolwind", front.toolwind),
        profile_bool("keydispl", front.keydispl),
        profile_bool("jast_snd", front.jast_snd),
        profile_bool("useromeo", front.useromeo),
        profile_bool("thickfrm", front.thickfrm),
        profile_bool("xrollkey", front.xrollkey).read_only(),
        profile_number("fscrnbpp", front.fscrnbpp).read_only(),
        profile_bool("I286SAVE", front.I286SAVE).read_only(),
    };
}

}  // namespace

// Every call builds a new table, whose rows nevertheless refer to the same settings.
std::vector<profile_key> profile_main_table() {
    key_list table;
    // The braces make a list of function pointers, so every group must take no arguments and
    // return a key_list. A group left out of this list has its keys neither read nor written, and
    // inserting one in the middle shifts the keys after it. Each call yields a temporary whose
    // rows are moved out, which spares copying the key strings.
    for (const auto group : {window_and_folder_keys, machine_keys, sound_keys, mouse_and_display_keys,
                             device_keys, desktop_keys, port_keys, option_keys})
        std::ranges::move(group(), std::back_inserter(table));
    return table;
}
