// The four graphics planes, taken together.
#pragma once

#include <array>
#include <cstdint>

#include "machine/core/memory.h"

// In the order of their bits in a colour: blue, red, green, intensity.
inline constexpr std::array<uint32_t, 4> plane_addresses{mem::plane_b, mem::plane_r, mem::plane_g,
                                                         mem::plane_e};
inline constexpr unsigned plane_count = plane_addresses.size();
inline constexpr unsigned plane_line_bytes = 80;

// The byte of page 0 or 1 that lies at a guest address.
inline uint8_t* vram_at(unsigned page, uint32_t address) {
    return machine_memory.data() + page * mem::second_bank + address;
}

// One 16-bit word of each plane, B lowest, so that one operation serves all four.
using plane_words = uint64_t;

constexpr plane_words in_every_plane(uint16_t word) {
    return word * plane_words{0x0001'0001'0001'0001};
}

constexpr plane_words in_plane(unsigned plane, uint16_t word) {
    return plane_words{word} << (16 * plane);
}

constexpr uint16_t word_of_plane(plane_words words, unsigned plane) {
    return static_cast<uint16_t>(words >> (16 * plane));
}

// All ones in the planes whose bits are set in the low nibble of `colour`.
constexpr plane_words planes_of_colour(unsigned colour) {
    // The product has copies of the nibble 15 bits apart, which brings bit n to the bottom of word n.
    return ((colour & 0x0F) * plane_words{0x0000'2000'4000'8001} & in_every_plane(1)) * 0xFFFF;
}

// `ones` where `selector` has a one, else `zeros`.
constexpr plane_words select_bits(plane_words selector, plane_words ones, plane_words zeros) {
    return (selector & ones) | (~selector & zeros);
}

// T is a byte or a word. Bytes travel in the low halves.
template <typename T>
plane_words load_planes(unsigned page, uint32_t offset) {
    plane_words words = 0;
#pragma GCC unroll 4
    for (unsigned plane = 0; plane < plane_count; ++plane)
        words |= in_plane(plane, load_le<T>(vram_at(page, plane_addresses[plane] + offset)));
    return words;
}

// Writes the bits of `mask`.
template <typename T>
void store_planes(unsigned page, uint32_t offset, plane_words words, plane_words mask) {
    const plane_words merged = select_bits(mask, words, load_planes<T>(page, offset));
#pragma GCC unroll 4
    for (unsigned plane = 0; plane < plane_count; ++plane)
        store_le<T>(vram_at(page, plane_addresses[plane] + offset), word_of_plane(merged, plane));
}
