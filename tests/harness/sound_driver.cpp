/*
 * Works the sound board through its I/O ports as guest code would, without running any guest code.
 * Each register access first selects the register at an address port and then uses the data port
 * two above it. The FM methods translate a channel from 0 to 5 into a bank and an offset. A voice
 * must be set up before it is keyed, as play_fm() does.
 */
#include "tests/harness/sound_driver.h"

#include "machine/core/ioport.h"
#include "support/bits.h"

namespace {

// Gives the data port.
uint16_t select_register(uint16_t base, unsigned reg) {
    // With the base at 0x188, register 0x28 uses ports 0x188 and 0x18A, and register 0x1A4 uses
    // 0x18C and 0x18E.
    const uint16_t address_port = base + (reg >= 0x100 ? 4 : 0);
    ioport_out8(address_port, low_byte(reg));
    return address_port + 2;
}

}  // namespace

void opn_driver::write(unsigned reg, uint8_t value) const {
    ioport_out8(select_register(base, reg), value);
}

void opn_driver::write(std::initializer_list<std::pair<unsigned, uint8_t>> writes) const {
    for (const auto& [reg, value] : writes) write(reg, value);
}

uint8_t opn_driver::read(unsigned reg) const {
    return ioport_in8(select_register(base, reg));
}

void opn_driver::write_fm(unsigned channel, unsigned reg, uint8_t value) const {
    // Three channels to a bank: register 0xA4 of channel 4 is 0x1A5.
    write(channel / 3 * 0x100 + reg + channel % 3, value);
}

void opn_driver::set_up_fm(unsigned channel) const {
    constexpr uint8_t envelope[] = {0x01, 0x00, 0x1F, 0x00, 0x00, 0x0F};
    // One value for each group of 16 registers from 0x30 to 0x80; the steps of 4 reach the four
    // operators within a group.
    for (unsigned reg = 0x30; reg < 0x90; reg += 4) write_fm(channel, reg, envelope[reg / 16 - 3]);
    write_fm(channel, 0xB0, 0x07);
    // The high part goes first, because the chip takes it over with the write of the low part.
    write_fm(channel, 0xA4, 0x24);
    write_fm(channel, 0xA0, 0x10);
}

void opn_driver::key_fm(unsigned channel, unsigned operators) const {
    // The channel code skips 3, so channels 3 to 5 are sent as 4 to 6. No operators means key off.
    write(0x28, operators << 4 | (channel + channel / 3));
}

void opn_driver::play_fm(unsigned channel) const {
    set_up_fm(channel);
    key_fm(channel, 0b0001);
}

void opn_driver::play_psg() const {
    write({{0, low_byte(284)}, {1, high_byte(284)}, {7, 0xBE}, {8, 15}});
}

void write_flat_wave(const temp_folder& folder, std::string_view name, int16_t value, unsigned samples) {
    byte_vector file;
    append_bytes(file, bytes_of_text("RIFFsizeWAVEfmt "));
    // The format chunk: 16 bytes long, PCM and mono, 22050 frames and 44100 bytes a second, 2
    // bytes a frame and 16 bits a sample.
    for (const uint32_t field : {16u, make_dword(1, 1), 22050u, 44100u, make_dword(2, 16)})
        append_le<uint32_t>(file, field);
    append_bytes(file, bytes_of_text("data"));
    append_le<uint32_t>(file, 2 * samples);
    while (samples-- > 0) append_le<int16_t>(file, value);
    folder.write(name, file);
}
