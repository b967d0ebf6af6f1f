/*
 * Sets up the FM boards: each has a wiring that says which FM channels, PSG and extras its chip
 * uses, a reset and a bind. Reset chooses interrupt, ports, ROM and FM layout, and bind replays
 * the registers into the chips, adds the streams to the mixer and attaches the ports. Boards whose
 * extension can be switched register a hook at reset, which the extension port's handler calls
 * through soundboard_call_ext_hook to change the number of FM channels while running.
 */
#include "audio/boards/opn_boards.h"

#include "audio/boards/fifo86.h"
#include "audio/boards/opn_ports.h"
#include "audio/boards/opn_timer.h"
#include "audio/boards/soundrom.h"
#include "audio/chips/codec.h"
#include "audio/chips/drums.h"
#include "audio/chips/fmg.h"
#include "audio/chips/opna_adpcm.h"
#include "audio/chips/ssg.h"
#include "machine/core/settings.h"

namespace {

constexpr uint16_t low_ports = 0x088;
constexpr uint16_t usual_ports = 0x188;
constexpr uint16_t spark_second_ports = 0x400;
constexpr uint8_t jumpers_irq_12 = 0xC0;

using enum opna_part;
constexpr opn_wiring chip_of_26{};
constexpr opn_wiring chip_of_86{.extended_bank = with_extension, .rhythm = with_extension};
constexpr opn_wiring chip_of_chibi_oto{
    .extended_bank = with_extension, .rhythm = with_extension, .has_adpcm = true};
constexpr opn_wiring chip_of_26_beside_86{.chip = 1};
// Beside a 26, the 86 uses PSG 1 and FM channels from 3 upwards, leaving channels 0 to 2 to the
// other chip.
constexpr opn_wiring chip_of_86_beside_26{
    .psg = 1, .first_channel = 3, .extended_bank = with_extension, .rhythm = with_extension};
constexpr opn_wiring chip_of_118{
    .extended_bank = with_extension, .rhythm = always, .has_special_mode = false, .has_adpcm_ports = false};
constexpr opn_wiring chip_of_speak{.extended_bank = always, .rhythm = always, .has_adpcm = true};

void (*extension_hook)(bool on);

// ---- Reset

constexpr uint16_t bank_from(unsigned first_channel) {
    // One bit for each of three channels: from channel 3 this gives 38h.
    return 0b111 << first_channel;
}

void set_fm_layout(const fm_layout& layout) {
    opn_shadow.fm_channels = layout.count;
    fmg_set_channels(layout);
}

// As an OPN the chip has three channels, without stereo, and no drums.
template <uint8_t FirstChannel>
void switch_extension(bool on) {
    // For the 86 beside a 26, which starts at channel 3, the count is 6 with the extension off and
    // 9 with it on, as it includes the channels below.
    constexpr uint8_t as_opn = FirstChannel + fm_bank_channels;
    constexpr uint8_t as_opna = as_opn + fm_bank_channels;
    opn_shadow.extension_on = on;
    set_fm_layout({on ? as_opna : as_opn, bank_from(FirstChannel), on});
    if (!on) drums_stop_all();
}

template <uint8_t FirstChannel>
void reset_switched_opna() {
    constexpr uint8_t as_opn = FirstChannel + fm_bank_channels;
    // This layout stands until the hook is first called. It differs from what
    // switch_extension(false) sets, both in its channel bits and in its flag.
    set_fm_layout({as_opn, bank_from(as_opn), true});
    soundboard_set_ext_hook(switch_extension<FirstChannel>);
}

void apply_jumpers(uint8_t jumpers, std::string_view rom) {
    // One jumper byte holds three settings, and each mask takes out its own.
    opntimer_reset(jumpers & jumpers_irq);
    opn_shadow.port_offset = bits_if(jumpers & jumpers_usual_ports, opn_ports_moved_up);
    soundrom_load_slot(jumpers & jumpers_rom_slot, rom);
}

void reset_speak_family(uint8_t fm_channels) {
    apply_jumpers(machine_config.optSPBRD, "SPB");
    set_fm_layout({fm_channels, bank_from(0) | bank_from(3), true});
}

// ---- Bind

void replay_fm(const opn_wiring& wiring) {
    // The FM channels are replayed from the register banks, the second of which exists on an OPNA
    // alone and serves the three channels after the first.
    fmg_replay(wiring.first_channel, wiring.bank());
    if (wiring.is_opna()) fmg_replay(wiring.first_channel + fm_bank_channels, wiring.second_bank());
}

// All but the FM stream, which a board's chips share.
template <const opn_wiring& Wiring>
void bind_chip(uint16_t base) {
    replay_fm(Wiring);
    ssg_restore(ssg_chips[Wiring.psg]);
    mix_add_stream<ssg_stream>(ssg_chips[Wiring.psg]);
    if (Wiring.rhythm != absent) {
        drums_replay(Wiring.bank());
        drums_bind();
    }
    if (Wiring.has_adpcm) mix_add_stream<opna_adpcm_stream>();
    opn_attach_ports<Wiring>(base);
}

template <const opn_wiring& Wiring>
void bind_86_family() {
    // Added here once for the board and not in bind_chip, which would add it twice where two chips
    // are bound.
    mix_add_stream<fmg_stream>();
    bind_chip<Wiring>(usual_ports + opn_shadow.port_offset);
    fifo86_bind();
}

void write_118_extension_port(uint16_t, uint8_t value) {
    codec.extension_port = value;
    soundboard_call_ext_hook(value);
}

uint8_t read_118_extension_port(uint16_t) {
    constexpr uint8_t identity = 0x80;
    return identity | (codec.extension_port & extension_port_on);
}

}  // namespace

void soundboard_set_ext_hook(void (*hook)(bool on)) {
    extension_hook = hook;
}

void soundboard_call_ext_hook(uint8_t extension_port_value) {
    if (!extension_hook) return;
    // Frames up to now are mixed with the old channel layout before the hook changes it.
    mix_catch_up();
    extension_hook(extension_port_value & extension_port_on);
}

void pc9801_26_reset() {
    apply_jumpers(machine_config.opt26BRD, "26");
}

void pc9801_26_bind() {
    mix_add_stream<fmg_stream>();
    bind_chip<chip_of_26>(low_ports + opn_shadow.port_offset);
}

void pc9801_86_reset() {
    const uint8_t switches = machine_config.opt86BRD;
    // The two interrupt switches are moved to bits 7 and 6, where the jumper byte of the other
    // boards has them.
    opntimer_reset(bits_if(switches & switch_irq_high_bit, bit(7)) |
                   bits_if(switches & switch_irq_low_bit, bit(6)) | (switches & switch_interrupts));
    // The sense is opposite to that of apply_jumpers: here it is the cleared switch that moves the
    // ports up.
    opn_shadow.port_offset = bits_if(!(switches & switch_usual_ports), opn_ports_moved_up);
    if (switches & switch_rom) soundrom_load_at(soundrom_usual_address, "86");
    reset_switched_opna<0>();
}

void pc9801_86_bind() {
    bind_86_family<chip_of_86>();
}

void chibi_oto_bind() {
    bind_86_family<chip_of_chibi_oto>();
}

void pc9801_26_86_reset() {
    opntimer_reset(jumpers_irq_12);
    soundrom_load_at(soundrom_usual_address, "86");
    reset_switched_opna<chip_of_86_beside_26.first_channel>();
}

void pc9801_26_86_bind() {
    mix_add_stream<fmg_stream>();
    // Both chips sit at fixed ports, 088h and 188h, so port_offset plays no part.
    bind_chip<chip_of_26_beside_86>(low_ports);
    bind_chip<chip_of_86_beside_26>(usual_ports);
    fifo86_bind();
}

void pc9801_118_reset() {
    opntimer_reset(jumpers_irq_12);
    soundrom_load_at(soundrom_usual_address, "118");
    reset_switched_opna<0>();
    codec118_reset();
}

void pc9801_118_bind() {
    mix_add_stream<fmg_stream>();
    bind_chip<chip_of_118>(usual_ports);
    codec118_bind();
    ioport_attach_out(extension_port, write_118_extension_port);
    ioport_attach_in(extension_port, read_118_extension_port);
}

void speak_reset() {
    reset_speak_family(6);
}

void speak_bind() {
    mix_add_stream<fmg_stream_vr>();
    bind_chip<chip_of_speak>(low_ports + opn_shadow.port_offset);
}

void spark_reset() {
    reset_speak_family(12);
}

void spark_bind() {
    // The first chip is bound just as on the other board. The second adds its FM channels and its
    // ports, 400h above the first, and no stream of its own, since the FM stream is already there.
    speak_bind();
    replay_fm(spark_second_chip);
    spark_attach_second_chip(low_ports + opn_shadow.port_offset + spark_second_ports);
}
