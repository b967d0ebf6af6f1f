/*
 * Rebuilds a picture from literal bytes and copies of its own earlier output until the size in the
 * header is reached.
 */
#include "support/lzbmp.h"

#include "support/bits.h"

byte_vector lzbmp_decode(byte_view blob) {
    byte_reader reader(blob);
    const auto header = reader.read<uint32_t>();
    const size_t size = bit_field(header, 0, 24);
    const unsigned split = byte_at(header, 3);
    if (split > 16) return {};

    byte_vector output;
    uint8_t flags = 0;
    for (unsigned item = 0; output.size() < size && reader.ok(); ++item) {
        if (item % 8 == 0) flags = reader.read<uint8_t>();
        const auto first = reader.read<uint8_t>();
        if (!bit_is_set(flags, 7 - item % 8)) {
            output.push_back(first);
            continue;
        }
        const uint16_t reference = make_word(reader.read<uint8_t>(), first);
        const size_t distance = (reference >> split) + 1;
        if (distance > output.size()) return {};
        // With a split of 4, the reference 0012h has distance 2 and length 3. The copy goes byte
        // by byte because it may read bytes it has just written, and it stops at the unpacked
        // size.
        const size_t end = std::min<size_t>(output.size() + bit_field(reference, 0, split) + 1, size);
        while (output.size() < end) output.push_back(output[output.size() - distance]);
    }
    return reader.ok() ? output : byte_vector{};
}
