// What the display's tests share.
#pragma once

#include <string>
#include <vector>

#include "display/hardware/gdc/gdc.h"
#include "display/hardware/planes.h"
#include "display/hardware/vram.h"
#include "display/render/tplane.h"
#include "tests/harness/machine_test.h"
#include "tests/harness/memory_screen.h"

inline constexpr uint16_t master_port = 0x60;
inline constexpr uint16_t slave_port = 0xA0;

namespace rgb {
inline constexpr uint32_t black = 0x000000;
inline constexpr uint32_t blue = 0x0000FF;
inline constexpr uint32_t red = 0xFF0000;
inline constexpr uint32_t green = 0x00FF00;
inline constexpr uint32_t yellow = 0xFFFF00;
inline constexpr uint32_t white = 0xFFFFFF;
}  // namespace rgb

inline void gdc_command(uint16_t port, uint8_t command, std::initializer_list<uint8_t> parameters = {}) {
    // The command goes to the port two above the base and must come first, because the controller
    // gives parameters to the last command it received. For the slave these are A2h and A0h.
    ioport_out8(port + 2, command);
    out_bytes(port, parameters);
    ioport_in8(port);
}

struct display_test : machine_test {
    // A halted processor, and both planes on and empty, with 400 lines of graphics.
    void start() {
        // Resets the machine, so it precedes all the other settings. Fixtures call start()
        // themselves and can change the configuration before it.
        power_on();
        load_code(byte_vector{0xF4});
        // Stops short of the memory switches, which keep their values.
        std::ranges::fill(memory_range(mem::text_codes, mem::memory_switches - mem::text_codes), 0);
        vram256 = {};
        text_blink_state = {};
        ioport_out8(0x68, 0x08);
        gdc_command(slave_port, 0x4B, {0x00});
        gdc_command(master_port, 0x0D);
        gdc_command(slave_port, 0x0D);
    }

    static void use_16_colours() { ioport_out8(0x6A, 0x01); }
    static void use_256_colours() { out_bytes(0x6A, {0x07, 0x01, 0x21}); }

    static void set_palette(uint8_t entry, uint8_t red, uint8_t green, uint8_t blue) {
        ioport_out8(0xA8, entry);
        // The ports take green before red, unlike the parameters, and the entry must be selected
        // first.
        ioport_out8(0xAA, green);
        ioport_out8(0xAC, red);
        ioport_out8(0xAE, blue);
    }

    static void put_text(uint32_t cell, uint16_t code, uint8_t attribute) {
        phys_write16(mem::text_codes + 2 * cell, code);
        phys_write8(mem::text_attributes + 2 * cell, attribute);
    }

    // Gives a colour to the dots of one byte, and colour 0 to its others.
    static void put_dots(uint32_t offset, uint8_t dots, unsigned colour) {
        // Bit n of the colour belongs to plane n: colour 5 with dots F0h writes F0h to planes 0
        // and 2, and 0 to the rest.
        for (unsigned plane = 0; plane < plane_count; ++plane)
            phys_write8(plane_addresses[plane] + offset, bits_if(bit_is_set(colour, plane), dots));
    }

    // A run of the screen's pixels: '.' for black, and a letter for each other digital colour.
    static std::string pixels(int x, int y, int count) {
        std::string text;
        for (const int end = x + count; x < end; ++x) {
            const uint32_t pixel = screen.pixel(x, y);
            const unsigned colour =
                bit_field(pixel, 0, 1) | bit_field(pixel, 16, 1) << 1 | bit_field(pixel, 8, 1) << 2;
            // A digital colour has each channel at 00h or FFh, so its low bits times FFh must
            // rebuild the pixel: FFFF00h gives 2 + 4 = 6, 'Y'. Another shade, such as 808080h,
            // becomes '?' and keeps the later positions right.
            text += pixel == (pixel & 0x010101) * 0xFF ? ".BRMGCYW"[colour] : '?';
        }
        return text;
    }
};
