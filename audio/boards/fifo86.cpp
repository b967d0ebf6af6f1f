/*
 * Takes sample bytes from the guest into a ring, resamples them for the mixer and times the
 * interrupt that asks for more. Two counts follow the same bytes: write_data raises both, taking
 * samples lowers held, and drain lowers level by the processor's clock. fifo86_stream ends in
 * fifo86_sync, which draws the two together. The interrupt follows level; flag_low_level marks it
 * pending and disarms it until new data comes. Handlers that change the volume, control or format
 * call mix_catch_up first, so that earlier frames keep the old settings.
 */
#include "audio/boards/fifo86.h"

#include <utility>

#include "audio/boards/opn_boards.h"
#include "audio/boards/opn_timer.h"
#include "audio/mixer.h"
#include "cpu/cpu.h"
#include "machine/core/event.h"
#include "machine/core/ioport.h"
#include "machine/core/pic.h"
#include "machine/core/settings.h"
#include "support/bytes.h"

fifo86_state fifo86;

namespace {

constexpr int32_t capacity = 32 * kilobyte;
constexpr int32_t largest_sample_bytes = 4;
constexpr int32_t loudest = 15;
constexpr int32_t one = 1024;  // of the resampler

constexpr uint8_t control_rate = 0x07;
constexpr uint8_t control_empty = 0x08;
constexpr uint8_t control_flag = 0x10;
constexpr uint8_t control_interrupts = 0x20;
constexpr uint8_t control_play = 0x80;

constexpr uint8_t format_right = 0x10;
constexpr uint8_t format_left = 0x20;
constexpr uint8_t format_stereo = format_left | format_right;
constexpr uint8_t format_8_bits = 0x40;
constexpr uint8_t format_after_reset = 0x32;
constexpr int32_t threshold_unit = 128;

constexpr uint8_t status_second_half = 0x01;
constexpr uint8_t status_empty = 0x40;
constexpr uint8_t status_full = 0x80;

struct sample_rate {
    uint32_t hz_times_8;
    // About 14.5 ms at each rate: 640 samples at 44100 Hz, 60 at 4134 Hz.
    int32_t margin;  // in samples
    // A sample's length in 128ths of a base clock, for timing the interrupt.
    int64_t length_8mhz_family;
    int64_t length_10mhz_family;
};
constexpr sample_rate sample_rates[8] = {
    {352800, 640, 5796, 7134},   {264600, 480, 7728, 9511},  {176400, 320, 11592, 14267},
    {132300, 240, 15456, 19022}, {88200, 160, 23183, 28533}, {66150, 120, 30911, 38044},
    {44010, 80, 46461, 57183},   {33075, 60, 61821, 76088},
};

struct {
    unsigned rate;
    unsigned volume;
} config;

const sample_rate& selected_rate() {
    return sample_rates[fifo86.control & control_rate];
}

bool is_playing() {
    return fifo86.control & control_play;
}

void update_rate() {
    const uint32_t hz_times_8 = selected_rate().hz_times_8;
    fifo86.sample_time = pccore_config.base_clock_hz * 64 / hz_times_8 * pccore_config.clock_multiple * 8;
    // Without a mixer rate there is nothing to resample to, and the second division would be
    // meaningless; the guest's sample_time is set by then. For 22050 Hz into 44100 Hz the two
    // ratios are 512 and 2048 in 1024ths.
    if (config.rate == 0) return;
    fifo86.samples_per_frame = hz_times_8 * (one / 8) / config.rate;
    fifo86.frames_per_sample = config.rate * (one * 8) / hz_times_8;
}

void update_margin() {
    // The margin is in bytes and depends on both rate and format, so a change of either has to
    // come through here: 640 samples of 16-bit stereo make 2560.
    fifo86.margin = selected_rate().margin << fifo86.sample_shift;
}

void set_format(uint8_t format) {
    fifo86.format = format;
    // 16 bits and stereo each double the size: 8-bit mono has shift 0, 16-bit stereo shift 2 and
    // mask 3. A format with neither side counts as mono.
    fifo86.sample_shift = !(format & format_8_bits) + ((format & format_stereo) == format_stereo);
    fifo86.sample_mask = bit(fifo86.sample_shift) - 1;
    update_margin();
}

void discard(int32_t bytes) {
    fifo86.held -= bytes;
    fifo86.read_index = (fifo86.read_index + bytes) % fifo86.ring.size();
}

// ---- The guest's view

uint32_t fine_clock() {
    // This wraps at 32 bits. Unsigned differences of two readings stay right across the wrap, as
    // long as less than a full turn lies between them.
    return cpu_clock_now() * 64;
}

void drain() {
    const uint32_t samples = (fine_clock() - fifo86.drained_at) / fifo86.sample_time;
    // Moving on by whole samples keeps the remainder for the next call. Time also moves on while
    // playback is stopped, but then no bytes are charged for it.
    fifo86.drained_at += samples * fifo86.sample_time;
    if (!is_playing()) return;
    fifo86.level -= samples << fifo86.sample_shift;
    // With 4-byte samples, a level of 6 less three samples is -6, and -6 & 3 leaves the 2 odd
    // bytes.
    if (fifo86.level < 0) fifo86.level &= fifo86.sample_mask;  // part of a sample stays
}

void schedule_interrupt() {
    const int32_t excess = fifo86.level - fifo86.threshold;
    if (!is_playing() || excess <= 0) return;
    const sample_rate& rate = selected_rate();
    const int64_t length =
        pccore_config.is_8mhz_family() ? rate.length_8mhz_family : rate.length_10mhz_family;
    // Rounded up to whole samples, so that the level has reached the threshold when the event
    // comes: an excess of 873 bytes in 4-byte samples takes 219 of them.
    const int32_t samples = (excess + fifo86.sample_mask) >> fifo86.sample_shift;
    event_schedule(event_id::fifo86, samples * length / 128 * pccore_config.clock_multiple, fifo86_event,
                   event_from::now);
}

bool flag_low_level() {
    if (fifo86.level > fifo86.threshold) return false;
    // Disarmed, so that the same low level does not set the flag again before write_data has
    // brought something new.
    fifo86.armed = 0;
    fifo86.pending = 1;
    return true;
}

void interrupt_now_or_later() {
    flag_low_level() ? pic_raise_irq(opntimer.irq) : schedule_interrupt();
}

// ---- The mixer's view

void fifo86_sync() {
    drain();
    const int32_t mixer_lag = fifo86.held - fifo86.level;
    // The mixer is too far behind, so the oldest bytes go, in multiples of 4 to keep samples of
    // any format whole: a lag of 2570 against a margin of 2560 drops 8 bytes, not 10.
    if (mixer_lag > fifo86.margin) discard((mixer_lag - fifo86.margin) & -largest_sample_bytes);
    if (mixer_lag >= 0) return;
    // The mixer has run ahead, so the guest's level follows it down, rounded to the larger
    // multiple of 4: a lag of -6 takes off 8. That may cross the threshold, hence the new look at
    // the interrupt.
    fifo86.level = std::max(fifo86.level + (mixer_lag & -largest_sample_bytes), 0);
    interrupt_now_or_later();
}

uint8_t take_byte() {
    const uint8_t byte = fifo86.ring[fifo86.read_index];
    discard(1);
    return byte;
}

void take_value(fifo86_channel& channel) {
    const uint8_t high = take_byte();
    // The high byte comes first, so the two reads must stay in this order. An 8-bit sample becomes
    // the high byte alone: 80h gives -32768.
    const uint8_t low = fifo86.format & format_8_bits ? 0 : take_byte();
    channel.previous = std::exchange(channel.current, static_cast<int16_t>(make_word(low, high)));
}

// Resamples one format. In mono, `first` and `second` are the same channel.
struct player {
    fifo86_channel& first;
    fifo86_channel& second;

    // False, and silence, when the FIFO has run dry.
    bool take_sample() const {
        // At most sample_mask bytes is less than one whole sample. Position and both channels are
        // cleared, so that playback resumes from silence.
        if (fifo86.held <= fifo86.sample_mask) {
            fifo86.position = 0;
            first = second = {};
            return false;
        }
        take_value(first);
        // In mono both names mean one channel, and a second read would swallow the next sample.
        if (&second != &first) take_value(second);
        return true;
    }

    mix_frame weigh(int32_t previous, int32_t current) const {
        return {first.previous * previous + first.current * current,
                second.previous * previous + second.current * current};
    }

    static void add_weighted(mix_frame& frame, mix_frame sum) {
        // The shifts remove 20 bits in all, 10 for the weights, which add up to 1024, and 10 for
        // the gain: a steady 16000 at gain 960 comes out as 15000. The product is formed in 64
        // bits because it can outgrow 32.
        const auto scaled = [](int32_t value) { return int64_t{value >> 6} * fifo86.gain >> 14; };
        frame.add(fifo86.format & format_left ? scaled(sum.left) : 0,
                  fifo86.format & format_right ? scaled(sum.right) : 0);
    }

    void interpolate(std::span<mix_frame> frames) const {
        for (mix_frame& frame : frames) {
            // Position is the weight of the previous sample and counts down. At 512 samples per
            // frame it goes 0, then -512, which becomes 512 with a new sample: the current one
            // whole, then half of each. One sample a frame is enough, since samples_per_frame is
            // below 1024 here.
            if (fifo86.position < 0) {
                fifo86.position += one;
                if (!take_sample()) return;
            }
            add_weighted(frame, weigh(fifo86.position, one - fifo86.position));
            fifo86.position -= fifo86.samples_per_frame;
        }
    }

    void average(std::span<mix_frame> frames) const {
        const int32_t sample_length = fifo86.frames_per_sample;
        for (mix_frame& frame : frames) {
            // A negative position is the part of the last sample that the previous frame did not
            // use. With a sample length of 700, the first frame takes 700 and 324 and leaves -376,
            // and the next one starts with the remaining 376 of that sample.
            mix_frame sum = weigh(0, -fifo86.position);
            fifo86.position += one;
            do {
                if (!take_sample()) return;
                const mix_frame share = weigh(0, std::min(fifo86.position, sample_length));
                sum.add(share.left, share.right);
                fifo86.position -= sample_length;
            } while (fifo86.position > 0);
            add_weighted(frame, sum);
        }
    }
};

void fifo86_stream(std::span<mix_frame> frames) {
    if (!is_playing()) return;
    // With neither side selected no samples are taken, but the sync still runs and discards what
    // the mixer falls behind by.
    if (const uint8_t sides = fifo86.format & format_stereo) {
        const player samples =
            sides == format_stereo ? player{fifo86.left, fifo86.right} : player{fifo86.mono, fifo86.mono};
        fifo86.samples_per_frame < one ? samples.interpolate(frames) : samples.average(frames);
    }
    fifo86_sync();
}

// ---- Ports

void write_extension(uint16_t, uint8_t value) {
    fifo86.extension_port = value;
    soundboard_call_ext_hook(value);
}

uint8_t read_extension(uint16_t) {
    constexpr uint8_t identity = 0x40;
    return identity | (fifo86.extension_port & extension_port_on);
}

// The port also sets the levels of the board's analogue inputs, which have nothing connected.
void write_volume(uint16_t, uint8_t value) {
    constexpr unsigned pcm_input = 5;
    if (bit_field(value, 5, 3) != pcm_input) return;
    mix_catch_up();
    // The low four bits attenuate, so 0 becomes the loudest, 15, and 15 becomes silence.
    fifo86.volume = ~value & loudest;
    fifo86.gain = fifo86.volume * config.volume;
}

uint8_t read_status(uint16_t) {
    if (is_playing()) mix_catch_up();
    drain();
    // Bit 0 is set in the second half of the current sample's time, measured from the remainder
    // that drain has left.
    return bits_if(2 * (fine_clock() - fifo86.drained_at) >= fifo86.sample_time, status_second_half) |
           bits_if(fifo86.level >= capacity, status_full) | bits_if(fifo86.level == 0, status_empty);
}

void write_control(uint16_t, uint8_t value) {
    mix_catch_up();
    const uint8_t changes = std::exchange(fifo86.control, value) ^ value;
    const uint8_t rises = changes & value;
    if (rises & control_empty) fifo86.read_index = fifo86.write_index = fifo86.held = fifo86.level = 0;
    // The clock starts anew, or the time before playback or before the emptying would be charged
    // to the new bytes.
    if (rises & (control_empty | control_play)) fifo86.drained_at = fine_clock();
    if (changes & ~value & control_flag) fifo86.pending = 0;
    if (changes & control_rate) {
        update_margin();
        update_rate();
    }
    schedule_interrupt();
}

// The flag is cleared as its bit falls: from a 1 that the guest has written, or from one that it has read.
uint8_t read_control(uint16_t) {
    if (!fifo86_irq_check()) return fifo86.control & ~control_flag;
    // The set bit is kept in control, so that a later write without it counts as a fall and clears
    // the pending interrupt.
    return fifo86.control |= control_flag;
}

void write_format(uint16_t, uint8_t value) {
    mix_catch_up();
    if (fifo86.control & control_interrupts) {
        // 0 means 128 bytes and 1 means 256. 255 would mean all 32768, and is held to 32764, one
        // largest sample below full.
        fifo86.threshold = std::min((value + 1) * threshold_unit, capacity - largest_sample_bytes);
    } else {
        set_format(value);
    }
    schedule_interrupt();
}

uint8_t read_format(uint16_t) {
    return fifo86.format;
}

void write_data(uint16_t, uint8_t value) {
    fifo86.ring[fifo86.write_index] = value;
    fifo86.write_index = (fifo86.write_index + 1) % fifo86.ring.size();
    fifo86.level = std::min(fifo86.level + 1, capacity);
    fifo86.armed = 1;
    // The level stops at the capacity, while held may go beyond it by the margin. Then the oldest
    // 4 bytes make room, which keeps samples aligned and held well below the 64 KB of the ring.
    if (++fifo86.held >= capacity + fifo86.margin) discard(largest_sample_bytes);
}

uint8_t read_zero(uint16_t) {
    return 0;
}

bool is_valid(const fifo86_channel& channel) {
    return std::in_range<int16_t>(channel.current) && std::in_range<int16_t>(channel.previous);
}

}  // namespace

fifo86_format fifo86_current_format() {
    return {.hz = selected_rate().hz_times_8 / 8,
            .bits = fifo86.format & format_8_bits ? 8u : 16u,
            .left = (fifo86.format & format_left) != 0,
            .right = (fifo86.format & format_right) != 0};
}

void fifo86_set_rate(unsigned rate) {
    config.rate = rate;
}

void fifo86_set_volume(unsigned volume) {
    config.volume = volume;
    fifo86_update();
}

void fifo86_update() {
    fifo86.gain = fifo86.volume * config.volume;
    update_rate();
}

void fifo86_reset() {
    std::ranges::fill(bytes_of(fifo86), 0);
    fifo86.threshold = threshold_unit;
    set_format(format_after_reset);
    update_rate();
    // This is the same 44100 Hz that update_rate has just set, but it loses less in the division:
    // for a base clock of 2457600 Hz, 3566 per multiple instead of 445 * 8 = 3560.
    fifo86.sample_time = pccore_config.base_clock_hz * 64 / 44100 * pccore_config.clock_multiple;
}

void fifo86_bind() {
    constexpr std::pair<io_out_handler, io_in_handler> ports[] = {
        {write_extension, read_extension}, {nullptr, read_zero},          {nullptr, read_zero},
        {write_volume, read_status},       {write_control, read_control}, {write_format, read_format},
        {write_data, read_zero},           {nullptr, read_zero},
    };
    mix_add_stream<fifo86_stream>();
    // Ports lie two apart, in the order of the table. A null entry leaves the port without a
    // handler for writes.
    for (uint16_t port = extension_port; const auto& [out, in] : ports) {
        if (out) ioport_attach_out(port, out);
        ioport_attach_in(port, in);
        port += 2;
    }
}

bool fifo86_irq_check() {
    // This finds a low level even before the event is due, but it just sets the flag and raises no
    // interrupt line.
    if (!fifo86.pending && (fifo86.control & control_interrupts)) {
        mix_catch_up();
        if (fifo86.armed) flag_low_level();
    }
    return fifo86.pending;
}

void fifo86_event() {
    // Nothing has been written since the last flag, so there is nothing to ask for again.
    if (!fifo86.armed) return;
    mix_catch_up();
    drain();  // on a host without sound nothing else does
    interrupt_now_or_later();
}

bool fifo86_state_is_valid() {
    const fifo86_state& state = fifo86;
    const int32_t sample_bytes =
        (state.format & format_8_bits ? 1 : 2) * ((state.format & format_stereo) == format_stereo ? 2 : 1);
    // Shift and mask are derived from the format, and a record in which they disagree would split
    // samples. The index checks keep accesses within the ring, and the channel checks keep the
    // weighted sums within 32 bits.
    return state.sample_shift <= 2 && 1 << state.sample_shift == sample_bytes &&
           state.sample_mask == sample_bytes - 1 && state.read_index < state.ring.size() &&
           state.write_index < state.ring.size() && within(state.held, 0, 2 * capacity) &&
           within(state.level, 0, capacity) && within(state.margin, 0, capacity) &&
           within(state.threshold, 0, capacity) && within(state.volume, 0, loudest) &&
           within(state.position, -one, one) && is_valid(state.mono) && is_valid(state.left) &&
           is_valid(state.right);
}
