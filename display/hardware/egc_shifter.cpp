#include "display/hardware/egc_shifter.h"

#include "display/hardware/egc.h"

namespace {

// Bits of `shift_func`.
constexpr uint32_t func_descending = 1;
constexpr uint32_t func_delay = 2;    // the destination starts later in its byte than the source
constexpr uint32_t func_advance = 4;  // or earlier

constexpr uint32_t longest_transfer = 4096;
constexpr uint32_t most_bits_held = 16;  // with more than this the shifter takes nothing in
constexpr plane_words low_bytes = in_every_plane(0x00FF);

plane_words shifted;

// ---- The input
//
// Each plane has a stream of bytes in `shift_buf`, four bytes after that of the plane before. The streams
// overlap, but no more than four bytes of one are ever needed. The buffer is a ring, since a guest that mixes
// bytes and words can drive the positions past either end.

constexpr int64_t buffer_size = std::tuple_size_v<decltype(egc.shift_buf)>;
constexpr int64_t descending_start = 515;
constexpr unsigned stream_spacing = 4;

int64_t wrapped(int64_t position) {
    return position < 0              ? position + buffer_size
           : position >= buffer_size ? position - buffer_size
                                     : position;
}

int64_t onward(int64_t position, int bytes) {
    return wrapped(egc_is_descending() ? position - bytes : position + bytes);
}

void store_input(int64_t position, plane_words data, unsigned lane) {
#pragma GCC unroll 4
    for (unsigned plane = 0; plane < plane_count; ++plane)
        egc.shift_buf[wrapped(position + plane * stream_spacing)] = byte_at(word_of_plane(data, plane), lane);
}

plane_words input_at(int64_t position) {
    plane_words bytes = 0;
#pragma GCC unroll 4
    for (unsigned plane = 0; plane < plane_count; ++plane)
        bytes |= in_plane(plane, egc.shift_buf[wrapped(position + plane * stream_spacing)]);
    return bytes;
}

// Counts in what has just been stored, less the bits in front of the source's first.
void accept_input(unsigned bytes) {
    if (egc.pending > most_bits_held) return;
    const unsigned skipped = std::min<unsigned>(egc.srcbit, 8 * bytes);
    egc.input_position = onward(egc.input_position, bytes);
    egc.output_position = onward(egc.output_position, skipped / 8);
    egc.pending += 8 * bytes - skipped;
    egc.srcbit -= skipped;
}

// ---- The output

// Whether there are bits enough for so many bytes of output. If so, they are counted out.
bool claim_bits(unsigned bytes) {
    const unsigned needed = std::max(8 * int(bytes) - egc.dstbit, 0);
    if (egc.pending < needed) return false;
    egc.pending -= needed;
    return true;
}

// `count` bits of a byte, after `skipped` bits from the edge that the transfer comes from.
uint8_t run_of_bits(unsigned skipped, unsigned count) {
    return (bit(count) - 1) << (egc_is_descending() ? skipped : 8 - skipped - count);
}

// The byte that straddles two bytes of the input.
plane_words spliced(plane_words earlier, plane_words later) {
    return low_bytes & (egc_is_descending() ? earlier >> egc.shift_left | later << egc.shift_right
                                            : earlier << egc.shift_left | later >> egc.shift_right);
}

plane_words next_output(bool starts_transfer) {
    const plane_words input = input_at(egc.output_position);
    if (starts_transfer && (egc.shift_func & func_delay)) return spliced(0, input);
    egc.output_position = onward(egc.output_position, 1);
    return egc.shift_func & (func_delay | func_advance) ? spliced(input, input_at(egc.output_position))
                                                        : input;
}

void produce_byte(unsigned lane) {
    if (egc.dstbit >= 8) {
        egc.dstbit -= 8;
        return set_byte(egc.srcmask, lane, 0);
    }
    const unsigned count = std::min<unsigned>(egc.remain, 8 - egc.dstbit);
    set_byte(egc.srcmask, lane, run_of_bits(egc.dstbit, count));
    shifted = select_bits(low_bytes << (8 * lane), next_output(egc.dstbit > 0) << (8 * lane), shifted);
    egc.remain -= count;
    egc.dstbit = 0;
}

}  // namespace

void egc_shift_setup() {
    egc.remain = egc.leng % longest_transfer + 1;
    egc.pending = 0;
    egc.shift_func = bits_if(bit_is_set(egc.sft, 12), func_descending);
    egc.input_position = egc.output_position = egc_is_descending() ? descending_start : 0;
    egc.srcbit = bit_field(egc.sft, 0, 4);
    egc.dstbit = bit_field(egc.sft, 4, 4);

    const int distance = egc.dstbit % 8 - egc.srcbit % 8;
    if (distance == 0) return;
    egc.shift_func |= distance > 0 ? func_delay : func_advance;
    egc.shift_right = (distance + 8) % 8;
    egc.shift_left = 8 - egc.shift_right;
}

void egc_shift_byte(plane_words data, unsigned lane) {
    store_input(egc.input_position, data, lane);
    accept_input(1);
    if (!claim_bits(1)) return set_byte(egc.srcmask, lane, 0);
    produce_byte(lane);
    if (egc.remain == 0) egc_shift_setup();
}

void egc_shift_word(plane_words data) {
    const unsigned first_lane = egc_is_descending() ? 1 : 0;
    store_input(egc.input_position, data, first_lane);
    store_input(onward(egc.input_position, 1), data, 1 - first_lane);
    accept_input(2);

    egc.srcmask = 0;
    if (!claim_bits(2)) return;
    produce_byte(first_lane);
    if (egc.remain > 0) produce_byte(1 - first_lane);
    if (egc.remain == 0) egc_shift_setup();
}

plane_words egc_shifted() {
    return shifted;
}

bool egc_is_descending() {
    return egc.shift_func & func_descending;
}

bool egc_shifter_is_valid() {
    const auto in_buffer = [](int64_t position) { return position >= 0 && position < buffer_size; };
    return in_buffer(egc.input_position) && in_buffer(egc.output_position) &&
           egc.shift_func <= (func_advance | func_descending) && egc.remain <= longest_transfer &&
           egc.pending <= most_bits_held + 16 && egc.srcbit < 16 && egc.dstbit < 16 && egc.shift_left < 8 &&
           egc.shift_right < 8;
}
