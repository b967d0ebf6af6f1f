/*
 * Turns MIDI messages into changes to channels and voices, and mixes the voices into frames.
 * synth_open binds a player to one module and resets it; after that synth_short_message and
 * synth_sysex change its state, and synth_render adds up the busy voices. A channel holds what
 * later notes start with, while a voice carries its own note, velocity and pan, so a change
 * reaches a note already playing only where the code passes it on. Voices point into the module's
 * samples, which the shared pointer in the instance keeps alive.
 */
#include "audio/synth/synth.h"

#include <algorithm>
#include <ranges>

#include "audio/synth/tables.h"

namespace {

constexpr uint8_t full_master_volume = 127;
// The bend tables reach 24 semitones either way, so a wider range would index outside them.
constexpr uint8_t widest_bend_range = 24;
constexpr uint16_t parameter_bend_range = 0;

auto busy_voices(synth_instance& synth, unsigned channel) {
    // This is a view of the voices themselves, not a copy, so what a loop does to its elements
    // lasts.
    return synth.voices | std::views::filter([channel](const synth_voice& voice) {
               return voice.is_busy() && voice.channel == channel;
           });
}

synth_voice* find_sounding(synth_instance& synth, unsigned channel, uint8_t note) {
    for (synth_voice& voice : busy_voices(synth, channel)) {
        // A voice that only the pedal holds is passed over, so a repeated note-off does not find a
        // note already let go.
        if (voice.state == voice_state::sounding && voice.note == note) return &voice;
    }
    return nullptr;
}

// ---- Volume and pitch

void apply_volume(const synth_instance& synth, synth_voice& voice) {
    const synth_channel& channel = synth.channels[voice.channel];
    // The voice's velocity and pan must be set before this, as voice_set_volume reads them. Volume
    // 90 with expression and master volume at 127 gives 1451610 >> 7 = 11340.
    voice_set_volume(voice, channel.expression * channel.volume * synth.master_volume >> 7);
}

void update_volumes(synth_instance& synth) {
    for (synth_voice& voice : synth.voices) {
        if (voice.is_held()) apply_volume(synth, voice);
    }
}

void set_master_volume(synth_instance& synth, uint8_t volume) {
    synth.master_volume = volume;
    update_volumes(synth);
}

void press(const synth_instance& synth, synth_voice& voice, uint8_t pressure) {
    // Channel pressure offers every busy voice of its channel, so those no longer under a key are
    // turned away here.
    if (voice.state != voice_state::sounding) return;
    // Pressure takes the place of the velocity, so the original one is gone afterwards.
    voice.velocity = pressure;
    apply_volume(synth, voice);
}

void bend(synth_instance& synth, unsigned number, int32_t wheel) {
    constexpr int32_t centre = 0x2000;
    synth_channel& channel = synth.channels[number];
    // The centre gives a factor of 1. The top of the wheel, 16383, with a range of 2 gives 8191 *
    // 2 = 16382, just short of two semitones. The factor is kept for notes that have yet to start.
    channel.bend_factor = synth_bend_factor((wheel - centre) * channel.bend_range);
    for (synth_voice& voice : busy_voices(synth, number)) voice_set_bend(voice, channel.bend_factor);
}

// ---- Notes

// The first free voice or, failing that, the quietest of those whose key has been let go.
synth_voice* take_voice(synth_instance& synth) {
    const auto unused = std::ranges::find(synth.voices, voice_state::free, &synth_voice::state);
    if (unused != synth.voices.end()) return &*unused;

    synth_voice* quietest = nullptr;
    for (synth_voice& voice : synth.voices) {
        // A key still down is never robbed, and a dying voice is left to finish its fade. If
        // nothing else is there the result is null, and synth_note_on drops the new note.
        if (voice.state == voice_state::sounding || voice.state == voice_state::dying) continue;
        // The louder side counts, and among equals the later voice wins.
        if (!quietest || std::ranges::max(voice.amplitude) <= std::ranges::max(quietest->amplitude))
            quietest = &voice;
    }
    if (quietest) quietest->state = voice_state::free;
    return quietest;
}

// The first sample whose range holds the frequency, or else the one recorded nearest to it.
const synth_sample& choose_sample(const synth_instrument& instrument, uint32_t frequency) {
    for (const synth_sample& sample : instrument.samples) {
        if (sample.low_frequency <= frequency && frequency <= sample.high_frequency) return sample;
    }
    return *std::ranges::min_element(instrument.samples, {}, [frequency](const synth_sample& sample) {
        // In 64 bits the difference can go below zero; unsigned, 440000 - 880000 would wrap to a
        // huge distance.
        return std::abs(int64_t{sample.root_frequency} - frequency);
    });
}

void synth_voice_start(synth_instance& synth, synth_voice& voice, unsigned number, uint8_t note,
                       uint8_t velocity) {
    const synth_channel& channel = synth.channels[number];
    const synth_instrument* const instrument =
        channel.is_drums ? synthbank_find(*synth.module, synth_slot_of(channel.drum_set, true), note)
                         : channel.instrument;
    // The voice was free when it was taken, and stays so.
    if (!instrument) return;

    const uint32_t frequency =
        instrument->fixed_frequency != 0 ? instrument->fixed_frequency : synth_note_frequency(note);
    const synth_sample& sample =
        channel.is_drums ? instrument->samples.front() : choose_sample(*instrument, frequency);
    // This clears the whole voice, so everything below has to follow it.
    voice_start(voice, sample, frequency, synth.module->rate);
    voice.channel = number;
    voice.note = note;
    voice.velocity = velocity;
    voice.pan = channel.is_drums ? sample.pan : channel.pan;
    // Needed even for a factor of 1, because the step through the sample is worked out here and
    // not in voice_start.
    voice_set_bend(voice, channel.bend_factor);
    apply_volume(synth, voice);
}

void synth_note_on(synth_instance& synth, unsigned channel, uint8_t note, uint8_t velocity) {
    for (synth_voice& voice : busy_voices(synth, channel)) {
        // Marked before a voice is taken: take_voice passes over dying voices, so the old note
        // gets its short fade beside the new one.
        if (voice.note == note || synth.channels[channel].is_mono) voice.state = voice_state::dying;
    }
    if (synth_voice* const voice = take_voice(synth))
        synth_voice_start(synth, *voice, channel, note, velocity);
}

void synth_note_off(synth_instance& synth, unsigned channel, uint8_t note) {
    synth_voice* const voice = find_sounding(synth, channel, note);
    if (!voice) return;
    if (synth.channels[channel].pedal_down) {
        voice->state = voice_state::sustained;
    } else {
        voice_release(*voice);
    }
}

void release_all(synth_instance& synth, unsigned channel, voice_state state) {
    for (synth_voice& voice : busy_voices(synth, channel)) {
        if (voice.state == state) voice_release(voice);
    }
}

// ---- Channels

void change_program(const synth_instance& synth, synth_channel& channel, uint8_t program) {
    // Only here does a bank chosen earlier take effect. The result may be null, and the channel's
    // melodic notes are then silent. Voices already playing keep the sample they have.
    channel.instrument = synthbank_find(*synth.module, synth_slot_of(channel.bank, false), program);
    channel.drum_set = channel.bank;
}

void change_controller(synth_instance& synth, unsigned number, uint8_t controller, uint8_t value) {
    using namespace midi::controller;
    synth_channel& channel = synth.channels[number];
    switch (controller) {
    case bank:
        if (channel.accepts_bank) channel.bank = value;
        break;
    case data_entry:
        // The parameter starts as 0, so data entry sets the bend range even if none was selected.
        // Voices keep their present bend until the wheel next moves.
        if (channel.parameter == parameter_bend_range)
            channel.bend_range = std::min(value, widest_bend_range);
        break;
    case volume:
    case expression:
        (controller == volume ? channel.volume : channel.expression) = value;
        update_volumes(synth);
        break;
    // Voices copy the pan when they start, so this is heard from the next note on.
    case pan: channel.pan = value; break;
    case sustain:
        // Any value but 0 holds the pedal down.
        channel.pedal_down = value != 0;
        if (!channel.pedal_down) release_all(synth, number, voice_state::sustained);
        break;
    case parameter_low: set_byte(channel.parameter, 0, value); break;
    case parameter_high: set_byte(channel.parameter, 1, value); break;
    case all_sound_off:
        for (synth_voice& voice : busy_voices(synth, number)) voice.state = voice_state::dying;
        break;
    case reset_all:
        // The cast assigns the base part alone, so the bank, instrument, pan and bend range
        // survive. The pedal comes up as well, which is why the fall through to release sustained
        // notes is needed.
        static_cast<synth_controls&>(channel) = {.is_drums = number == midi::drum_channel};
        [[fallthrough]];
    case all_notes_off:
        release_all(synth, number, voice_state::sounding);
        release_all(synth, number, voice_state::sustained);
        break;
    case mono:
    case poly: channel.is_mono = controller == mono; break;
    default: break;
    }
}

// ---- Exclusive messages

enum class synth_standard { gm, gs };  // only GS has banks

void reset(synth_instance& synth, synth_standard standard) {
    synth.master_volume = full_master_volume;
    // Cuts every voice off at once, without a fade.
    synth.voices = {};
    synth.channels = {};
    for (synth_channel& channel : synth.channels) {
        channel.accepts_bank = standard == synth_standard::gs;
        // Has to follow the clearing of the channels, and needs the module to be set, since the
        // instrument is looked up in it.
        change_program(synth, channel, 0);
    }
    synth.channels[midi::drum_channel].is_drums = true;
}

// GS counts the drum part first.
void set_gs_part_parameter(synth_instance& synth, unsigned part, uint8_t parameter, uint8_t value) {
    enum { tone_bank = 0x00, tone_program = 0x01, use_for_rhythm = 0x15, receive_bank_select = 0x23 };
    // With the drum channel at 9, part 0 is channel 9, parts 1 to 9 are channels 0 to 8, and parts
    // 10 to 15 keep their number.
    const unsigned number = part == 0 ? midi::drum_channel : part - (part <= midi::drum_channel);
    synth_channel& channel = synth.channels[number];
    // Waits for a program change. A message that writes 0x00 and 0x01 in a row therefore sets the
    // bank first, then picks the program from it.
    if (parameter == tone_bank) channel.bank = value;
    if (parameter == tone_program) change_program(synth, channel, value);
    if (parameter == use_for_rhythm && value <= 2) channel.is_drums = value != 0;
    if (parameter == receive_bank_select && value <= 1) channel.accepts_bank = value != 0;
}

void set_gs_parameter(synth_instance& synth, uint32_t address, uint8_t value) {
    enum : uint32_t {
        system_mode = 0x00007F,
        master_volume = 0x400004,
        gs_reset = 0x40007F,
        parts = 0x401000
    };
    if (address == gs_reset || address == system_mode) reset(synth, synth_standard::gs);
    if (address == master_volume) set_master_volume(synth, value);
    // The third hexadecimal digit from the right is the part: 0x401215 is parameter 0x15 of part
    // 2, which is channel 1.
    if ((address & ~0xFFFu) == parts)
        set_gs_part_parameter(synth, bit_field(address, 8, 4), low_byte(address), value);
}

// Three bytes of address, then the data for that address and those after it.
void synth_gs_sysex(synth_instance& synth, byte_view body) {
    if (body.size() <= 3) return;
    uint32_t address = body[0] << 16 | body[1] << 8 | body[2];
    for (const uint8_t value : body.subspan(3)) set_gs_parameter(synth, address++, value & midi::data_mask);
}

}  // namespace

std::unique_ptr<synth_instance> synth_open(std::shared_ptr<const synth_module> module, size_t frames) {
    if (!module) return nullptr;
    // The buffers get this size once, and it bounds every render after that.
    frames = std::clamp<size_t>(frames, 512, 16384);
    auto synth = std::make_unique<synth_instance>();
    synth->module = std::move(module);
    synth->scratch.resize(frames);
    synth->sums.resize(frames);
    synth->output.resize(frames);
    reset(*synth, synth_standard::gm);
    return synth;
}

void synth_short_message(synth_instance& synth, uint32_t message) {
    // Data bytes that come alone are moved up to make room for the last status: 0x643C after 0x90
    // becomes 0x643C90.
    if (!midi::is_status(low_byte(message))) message = message << 8 | synth.running_status;
    synth.running_status = low_byte(message);
    const unsigned channel = midi::channel_of(synth.running_status);
    // Seven bits keep a note within the 128 entries of the frequency table.
    const uint8_t data1 = byte_at(message, 1) & midi::data_mask;
    const uint8_t data2 = byte_at(message, 2) & midi::data_mask;

    switch (midi::kind_of(synth.running_status)) {
    case midi::note_off: synth_note_off(synth, channel, data1); break;
    case midi::note_on:
        // A note-on with velocity 0 counts as a note-off.
        data2 != 0 ? synth_note_on(synth, channel, data1, data2) : synth_note_off(synth, channel, data1);
        break;
    case midi::key_pressure:
        if (synth_voice* const voice = find_sounding(synth, channel, data1)) press(synth, *voice, data2);
        break;
    case midi::control_change: change_controller(synth, channel, data1, data2); break;
    case midi::program_change: change_program(synth, synth.channels[channel], data1); break;
    case midi::channel_pressure:
        for (synth_voice& voice : busy_voices(synth, channel)) press(synth, voice, data1);
        break;
    case midi::pitch_bend: bend(synth, channel, data2 << 7 | data1); break;
    default: break;
    }
}

void synth_sysex(synth_instance& synth, byte_view message) {
    constexpr std::string_view master_volume = "\xF0\x7F\x7F\x04\x01";  // then 14 bits, low half first
    constexpr std::string_view gm_on = "\xF0\x7E\x7F\x09\x01";
    constexpr std::string_view gm_off = "\xF0\x7E\x7F\x09\x02";
    constexpr std::string_view gm2_on = "\xF0\x7E\x7F\x09\x03";
    constexpr std::string_view gs_data_set = "\xF0\x41\x10\x42\x12";  // then the body and a checksum
    constexpr size_t header_size = gm_on.size();
    if (message.size() <= header_size) return;

    const std::string_view header = text_of_bytes(message.first(header_size));
    // Leaves out the closing F7h. The check above makes sure that it is there to subtract: a
    // message of 6 bytes gives an empty rest.
    const byte_view rest = message.subspan(header_size, message.size() - header_size - 1);
    // Only the high half of the 14 bits is used.
    if (header == master_volume && rest.size() >= 2) set_master_volume(synth, rest[1] & midi::data_mask);
    if (header == gm_on) reset(synth, synth_standard::gm);
    if (header == gm_off || header == gm2_on) reset(synth, synth_standard::gs);
    // Were the checksum left in, it would be written to the address after the last data byte.
    if (header == gs_data_set && !rest.empty()) synth_gs_sysex(synth, rest.first(rest.size() - 1));
}

std::span<const mix_frame> synth_render(synth_instance& synth, size_t frames) {
    // A request larger than the buffers is cut down, so the caller has to go by the size of the
    // result.
    const std::span<wide_frame> sums = clipped(std::span(synth.sums), 0, frames);
    if (sums.empty() || std::ranges::none_of(synth.voices, &synth_voice::is_busy)) return {};

    // The voices add to what is there, so each render starts from zero.
    std::ranges::fill(sums, wide_frame{});
    for (synth_voice& voice : synth.voices) {
        if (voice.is_busy()) voice_render(voice, sums, synth.scratch);
    }
    std::ranges::transform(sums, synth.output.begin(), [](const wide_frame& sum) {
        // Shifting after the adding, and not in each voice, lets voices too faint to show singly
        // still count together.
        return mix_frame{static_cast<int32_t>(sum[0] >> synth_amplitude_bits),
                         static_cast<int32_t>(sum[1] >> synth_amplitude_bits)};
    });
    return std::span(synth.output).first(sums.size());
}
