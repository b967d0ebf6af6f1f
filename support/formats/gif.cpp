#include "support/formats/gif.h"

#include <array>

#include "support/bits.h"

namespace {

constexpr uint8_t has_8_bit_colour_table = 0xF0;
constexpr uint8_t trailer = 0x3B;
constexpr size_t longest_block = 255;
constexpr unsigned code_limit = 4096;

#pragma pack(push, 1)
struct screen_descriptor {
    char signature[6] = {'G', 'I', 'F', '8', '7', 'a'};
    uint16_t width;
    uint16_t height;
    uint8_t flags;
    uint8_t background = 0;
    uint8_t aspect_ratio = 0;
};

struct image_descriptor {
    char separator = ',';
    uint16_t left = 0;
    uint16_t top = 0;
    uint16_t width;
    uint16_t height;
    uint8_t flags = 0;  // no colours of its own, not interlaced
};
#pragma pack(pop)

// The strings that have a code, each known by the code of all but its last pixel, and that pixel.
class string_table {
public:
    struct slot {
        uint32_t key;
        uint16_t code;  // 0 while the slot is free
    };

    // The string's slot, or the free one that is ready for it.
    slot& find(uint16_t prefix, uint8_t pixel) {
        const uint32_t key = make_dword(prefix, pixel);
        unsigned index = (pixel * 16 + prefix) % size;
        const unsigned step = index == 0 ? size - 1 : index;
        while (slots_[index].code != 0 && slots_[index].key != key) index = (index + step) % size;
        slots_[index].key = key;
        return slots_[index];
    }

    void clear() { slots_ = {}; }

private:
    static constexpr unsigned size = 5003;  // a prime, so that any step visits every slot
    std::array<slot, size> slots_{};
};

// Codes are packed lowest bit first, each as wide as the highest code that has been given out.
byte_vector lzw_compress(byte_view pixels, unsigned pixel_bits) {
    const unsigned clear_code = bit(pixel_bits);
    const unsigned end_code = clear_code + 1;
    unsigned last_code = end_code;

    byte_vector packed;
    uint32_t held = 0;
    unsigned held_bits = 0;
    const auto emit = [&](unsigned code) {
        held |= code << held_bits;
        for (held_bits += std::bit_width(last_code); held_bits >= 8; held_bits -= 8, held >>= 8)
            packed.push_back(low_byte(held));
    };

    string_table strings;
    emit(clear_code);
    uint16_t prefix = pixels.front();
    for (const uint8_t pixel : pixels.subspan(1)) {
        string_table::slot& longer = strings.find(prefix, pixel);
        if (longer.code != 0) {
            prefix = longer.code;
            continue;
        }
        emit(prefix);
        prefix = pixel;
        if (last_code + 1 < code_limit) {
            longer.code = ++last_code;
        } else {
            emit(clear_code);
            strings.clear();
            last_code = end_code;
        }
    }
    emit(prefix);
    last_code = std::min(last_code + 1, code_limit - 1);  // the reader gives out a code for that one too
    emit(end_code);
    if (held_bits > 0) packed.push_back(low_byte(held));
    return packed;
}

void append_blocks(byte_vector& file, byte_view data) {
    for (size_t start = 0; start < data.size(); start += longest_block) {
        const byte_view block = clipped(data, start, longest_block);
        file.push_back(block.size());
        append_bytes(file, block);
    }
    file.push_back(0);
}

}  // namespace

byte_vector gif_encode(uint16_t width, uint16_t height, std::span<const uint32_t> colours, byte_view pixels) {
    const unsigned colour_bits = std::bit_width(std::max<size_t>(colours.size(), 2) - 1);
    const uint8_t flags = has_8_bit_colour_table | (colour_bits - 1);

    byte_vector file;
    append_le<screen_descriptor>(file, {.width = width, .height = height, .flags = flags});
    for (size_t i = 0; i < bit(colour_bits); ++i) {
        for (const unsigned component : {2, 1, 0})
            file.push_back(i < colours.size() ? byte_at(colours[i], component) : 0);
    }

    append_le<image_descriptor>(file, {.width = width, .height = height});
    const unsigned pixel_bits = std::max(colour_bits, 2u);
    file.push_back(pixel_bits);
    append_blocks(file, lzw_compress(pixels, pixel_bits));
    file.push_back(trailer);
    return file;
}
