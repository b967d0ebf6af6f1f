/*
 * Plays the guest's sound through a ring of bytes, filled either by port writes or by DMA blocks
 * that a timed event fetches. codec_stream drains the ring for the mixer, stepping through it at
 * the guest's rate and interpolating between samples. A register write calls mix_catch_up first,
 * so that frames already due are made with the old settings. The guest's settings and the ring
 * live in `codec`, which codec_reset wipes whole, so codec118_reset has to come after it to enable
 * the ports and set their addresses.
 */
#include "audio/chips/codec.h"

#include <utility>

#include "audio/mixer.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"

codec_state codec;

namespace {

constexpr uint8_t none = 0xFF;
constexpr uint16_t slot_unset = 0xFFFF;
constexpr unsigned codec_slot = 0;
constexpr unsigned extra_slot = 5;

enum codec_port : uint16_t {
    port_configuration = 0,
    port_version = 3,
    port_index = 4,
    port_register = 5,
    port_status = 6,
    port_data = 7,
    port_count = 8,
};

constexpr uint8_t reg_format = 8;
constexpr uint8_t format_rate_bits = 0x0F;
constexpr uint8_t format_stereo = 0x10;
constexpr uint8_t format_coding_bits = 0xE0;
constexpr uint8_t coding_unsigned_8 = 0x00;
constexpr uint8_t coding_big_endian_16 = 0xC0;

constexpr uint8_t reg_interface = 9;
constexpr uint8_t interface_play = 0x01;
constexpr uint8_t interface_play_by_dma = 0x05;
constexpr uint8_t interface_programmed_io = 0x40;

constexpr uint8_t reg_pins = 10;
constexpr uint8_t pins_interrupt = 0x02;

constexpr unsigned fraction_bits = 12;
constexpr unsigned frames_between_fetches = 16;

// Kept outside `codec`, so neither a reset nor a saved state touches it.
unsigned mixing_rate;

// The read count moves on by the full amount even if the ring holds less. It may overflow freely,
// because 2 to the 32nd is a multiple of the ring's 512 bytes.
void consume(uint32_t bytes) {
    codec.fifo_read += bytes;
    codec.fifo_bytes -= std::min(bytes, codec.fifo_bytes);
}

// The free part of the ring, as far as it lies in one piece.
byte_span fifo_room() {
    // With 300 bytes held from offset 100, the free part starts at 400 and has 212 bytes, of which
    // only the 112 up to the ring's end lie in this piece. Once they are filled, the next call
    // gives the rest.
    const uint32_t end = (codec.fifo_read + codec.fifo_bytes) % codec_fifo_size;
    return clipped(byte_span(codec.fifo).first(codec_fifo_size), end, codec_fifo_size - codec.fifo_bytes);
}

// ---- Playback

template <unsigned Bytes>
int32_t sample_at(uint32_t offset) {
    const uint8_t* const bytes = &codec.fifo[(codec.fifo_read + offset) % codec_fifo_size];
    // Both formats come out on the signed 16-bit scale: the byte 0 gives -32768, 128 gives 0 and
    // 255 gives 32512.
    return Bytes == 1 ? (bytes[0] - 128) * 256 : static_cast<int16_t>(make_word(bytes[1], bytes[0]));
}

template <unsigned Bytes>
void play(std::span<mix_frame> frames) {
    // In mono the offset is 0, so both sides read the same sample.
    const uint32_t right_offset = codec.registers[reg_format] & format_stereo ? Bytes : 0;
    const uint32_t stride = Bytes + right_offset;
    const uint32_t available = codec.fifo_bytes / stride;
    for (mix_frame& frame : frames) {
        const uint32_t index = codec.position >> fraction_bits;
        // When the ring runs dry, the remaining frames get nothing added and `position` stands
        // still.
        if (index >= available) break;
        const int32_t fraction = bit_field(codec.position, 0, fraction_bits);
        const auto interpolated = [&](uint32_t offset) {
            const int32_t from = sample_at<Bytes>(offset);
            return from + ((sample_at<Bytes>(offset + stride) - from) * fraction >> fraction_bits);
        };
        frame.add(interpolated(index * stride), interpolated(index * stride + right_offset));
        // For 22050 Hz mixed at 44100 the step is 2048, half a sample: every second frame falls
        // midway between two samples.
        codec.position += codec.step;
    }
    // A step above one sample can carry `position` beyond the data, so no more than the whole
    // frames held is taken. The fraction is kept, so that the next call goes on without a jump.
    consume(std::min(available, codec.position >> fraction_bits) * stride);
    codec.position = bit_field(codec.position, 0, fraction_bits);
}

void codec_stream(std::span<mix_frame> frames) {
    // While play is off, or the format is a silent one, nothing is taken from the ring.
    if (!(codec.registers[reg_interface] & interface_play)) return;
    switch (codec.registers[reg_format] & format_coding_bits) {
    case coding_unsigned_8: return play<1>(frames);
    case coding_big_endian_16: return play<2>(frames);
    }
}

void schedule_fetch(event_from origin) {
    // The rate is a divisor below. At 44100 the event is due after 16 frames, about 363
    // microseconds.
    if (mixing_rate == 0) return;
    event_schedule(event_id::codec, pccore_config.cpu_clock_hz * frames_between_fetches / mixing_rate,
                   codec_dma_event, origin);
}

// The codec fetches blocks for itself, so it never lets the channel run byte by byte.
bool codec_dma_proc(dma_notice notice) {
    switch (notice) {
    case dma_notice::start: schedule_fetch(event_from::now); break;
    case dma_notice::stop: event_cancel(event_id::codec); break;
    case dma_notice::terminal_count:
        // The status is set only together with a request, and then stays until the guest writes
        // the status port or the codec is reset.
        if (!(codec.registers[reg_pins] & pins_interrupt) || codec.irq == none) break;
        codec.interrupt_status = 1;
        pic_raise_irq(codec.irq);
        break;
    }
    return false;
}

// ---- Registers

void write_configuration(uint8_t value) {
    constexpr uint8_t irqs[8] = {none, 3, 6, 10, 12, none, none, none};
    constexpr uint8_t dma_channels[8] = {none, 0, 1, 3, none, none, none, none};
    codec.configuration = value;
    // The value 22h has 4 in bits 3-5 and 2 in bits 0-2, which gives IRQ 12 and DMA channel 1.
    codec.irq = irqs[bit_field(value, 3, 3)];
    codec.dma_channel = dma_channels[bit_field(value, 0, 3)];
    // The old channel has to be given up first, also when the new value selects none.
    dmac_unbind_device(dma_device::codec);
    if (codec.dma_channel != none) dmac_bind_device(dma_device::codec, codec.dma_channel);
}

void codec_write_index(uint8_t index, uint8_t value) {
    mix_catch_up();
    const uint8_t changes = std::exchange(codec.registers[index], value) ^ value;
    // A change of rate alone keeps the ring as it is. Otherwise the data is cut to multiples of 4
    // bytes, the largest frame: with `fifo_read` at 1022, 2 bytes are skipped to reach 1024, and
    // the count is then rounded down.
    if (index == reg_format && (changes & ~format_rate_bits)) {
        // What is left must be whole frames of any format.
        consume(-codec.fifo_read % 4);
        codec.fifo_bytes &= ~3;
    }
    if (index == reg_format) codec_update();
    if (index == reg_interface && (changes & interface_play_by_dma)) {
        if (codec.dma_channel != none) {
            // The channel may run only while both the play and the DMA bit are set. Clearing
            // either one holds it back.
            dmac.channel[codec.dma_channel].ready = (value & interface_play_by_dma) == interface_play_by_dma;
            dmac_service_channels();
        }
        if (!(value & interface_play)) codec.position = 0;
    }
}

void codec_pio_write(uint8_t value) {
    if (!(codec.registers[reg_interface] & interface_programmed_io)) return;
    // A full ring may only mean that the mixer is behind, so it gets a chance to make room. If the
    // ring is still full after that, the byte is dropped.
    if (fifo_room().empty()) mix_catch_up();
    if (fifo_room().empty()) return;
    fifo_room().front() = value;
    ++codec.fifo_bytes;
}

// The result wraps at 16 bits, so a single comparison checks both ends of a range: with the slot
// at 0F40h, port 0F3Fh gives FFFFh, which is not below 8.
uint16_t offset_from_slot(uint16_t port, unsigned slot) {
    return port - codec.slots[slot];
}

// ---- Address slots

constexpr uint8_t select_writable = 0x20;
constexpr uint8_t select_mode_bits = 0x28;
constexpr uint8_t select_reads_set = 0x80;

unsigned selected_slot() {
    return codec.slot_select % codec.slots.size();
}

template <unsigned Byte>
void write_slot(uint16_t, uint8_t value) {
    // Both bytes of slot 0 can be changed, but only the low byte of slot 5. Bit 5 of the select
    // value must be set and bit 3 clear, as in 20h for slot 0 or 25h for slot 5.
    const bool movable = selected_slot() == codec_slot || (selected_slot() == extra_slot && Byte == 0);
    if (movable && (codec.slot_select & select_mode_bits) == select_writable)
        set_byte(codec.slots[selected_slot()], Byte, value);
}

template <unsigned Byte>
uint8_t read_slot(uint16_t) {
    return byte_at(codec.slots[selected_slot()], Byte);
}

}  // namespace

// `step` still follows the old rate until codec_update runs.
void codec_set_rate(unsigned rate) {
    mixing_rate = rate;
}

void codec_update() {
    constexpr uint32_t crystals[2] = {24576000 / 64, 16934400 / 64};
    constexpr uint32_t dividers[8] = {48, 24, 14, 12, 7, 6, 8, 40};
    const uint8_t format = codec.registers[reg_format];
    // The low bits 1011 choose the second crystal and divider 6: 264600 / 6 is 44100 Hz. The
    // highest rate is 64000, so the shift below stays within 32 bits.
    const uint32_t rate = crystals[bit_field(format, 0, 1)] / dividers[bit_field(format, 1, 3)];
    codec.step = mixing_rate == 0 ? 0 : (rate << fraction_bits) / mixing_rate;
}

void codec_reset() {
    codec = {};
    codec.fifo_size = codec_fifo_size;
    codec.irq = codec.dma_channel = none;
    codec.slots.fill(slot_unset);
    codec_update();
}

void codec118_reset() {
    constexpr uint8_t irq_12_dma_1 = 0x22;
    codec.enabled = 1;
    codec.slots = {0x0F40, 0xA460, 0x0F48, slot_unset, 0x0188, 0x0F4A, slot_unset, slot_unset};
    write_configuration(irq_12_dma_1);
}

void codec118_bind() {
    mix_add_stream<codec_stream>();
    ioport_attach_out(0xC24, [](uint16_t, uint8_t value) { codec.slot_select = value; });
    ioport_attach_in(0xC24, [](uint16_t) -> uint8_t { return codec.slot_select | select_reads_set; });
    ioport_attach_out(0xC2B, write_slot<0>);
    ioport_attach_in(0xC2B, read_slot<0>);
    ioport_attach_out(0xC2D, write_slot<1>);
    ioport_attach_in(0xC2D, read_slot<1>);
}

bool codec_state_is_valid() {
    // These are the limits the rest of the code counts on: more bytes than the ring holds would
    // make the free size in fifo_room wrap round, and `dma_channel` is used as an array index.
    return codec.fifo_size == codec_fifo_size && codec.fifo_bytes <= codec_fifo_size &&
           codec.position < bit(fraction_bits) && (codec.irq == none || codec.irq < irq_count) &&
           (codec.dma_channel == none || codec.dma_channel < dmac.channel.size());
}

bool codecio_decodes(uint16_t port) {
    return codec.enabled && offset_from_slot(port, codec_slot) < port_count;
}

void codecio_out(uint16_t port, uint8_t value) {
    switch (offset_from_slot(port, codec_slot)) {
    case port_configuration: write_configuration(value); break;
    case port_index: codec.index = value; break;
    case port_register: codec_write_index(codec.index % codec.registers.size(), value); break;
    case port_status: codec.interrupt_status = 0; break;
    case port_data: codec_pio_write(value); break;
    }
}

uint8_t codecio_in(uint16_t port) {
    constexpr uint8_t version = 0x04;
    constexpr uint8_t index_initialising = 0x80;
    switch (offset_from_slot(port, codec_slot)) {
    case port_configuration: return codec.configuration;
    case port_version: return version;
    case port_index: return codec.index & ~index_initialising;
    case port_register: return codec.registers[codec.index % codec.registers.size()];
    case port_status: return codec.interrupt_status;
    default: return 0;
    }
}

bool codecio_decodes_ext(uint16_t port) {
    return codec.enabled && offset_from_slot(port, extra_slot) < 2;
}

void codecio_out_ext(uint16_t port, uint8_t value) {
    if (offset_from_slot(port, extra_slot) == 0) codec.extra_index = value;
}

uint8_t codecio_in_ext(uint16_t port) {
    if (offset_from_slot(port, extra_slot) == 0) return codec.extra_index;
    return codec.extra_index == 1 ? 0 : open_bus;
}

// Single-byte transfers get the handlers for no device, since the data comes through
// dmac_fetch_block.
const dma_procs codec_dma_procs{dma_no_device.write, dma_no_device.read, codec_dma_proc};

void codec_dma_event() {
    if (codec.dma_channel == none) return;
    mix_catch_up();
    if (mix_rate() == 0) {
        // On a host without sound nothing else makes room, and the guest would never have its interrupt.
        std::array<mix_frame, frames_between_fetches> unheard{};
        codec_stream(unheard);
    }
    // The room can lie in two pieces, so fetching goes on until a call brings nothing. Each pass
    // asks for the room again, after the count has grown.
    while (const size_t fetched = dmac_fetch_block(codec.dma_channel, fifo_room()))
        codec.fifo_bytes += fetched;
    // Timing from the previous due time keeps delays from adding up. At a count of 0 the chain of
    // events ends, and only a start notice begins it again.
    if (dmac.channel[codec.dma_channel].count != 0) schedule_fetch(event_from::previous_due);
}
