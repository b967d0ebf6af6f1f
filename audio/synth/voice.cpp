/*
 * Plays one sample as one voice: voice_render fetches frames at the voice's pitch into a scratch
 * buffer, then adds them, scaled for each side, to the mix. voice_start comes first; the caller
 * then sets velocity and pan and calls voice_set_bend and voice_set_volume, which fix the step
 * through the sample and the loudness. Vibrato changes that step during fetching, while envelope
 * and tremolo change the loudness during mixing, at intervals counted in the voice. A voice frees
 * itself when its sample, its envelope or its last fade ends.
 */
#include "audio/synth/voice.h"

#include <algorithm>

#include "audio/synth/tables.h"

namespace {

constexpr int32_t one_sample = 1 << synth_fraction_bits;
constexpr unsigned gain_bits = 12;
constexpr int32_t greatest_amplitude = (1 << synth_amplitude_bits) - 1;
constexpr unsigned frames_per_control_step = 22;
constexpr size_t longest_fade = 20;
// Stages 0 to 2 run while the note is held, and 3 to 5 once it is let go.
constexpr unsigned first_release_stage = 3;

bool has_envelope(const synth_voice& voice) {
    return voice.sample->modes & gf1_mode::envelope;
}

// The depth of a modulation, faded in by one more step of its sweep.
int32_t swept_depth(voice_modulation& running, const synth_modulation& modulation, unsigned scale_bits) {
    constexpr int32_t full = 0x10000;
    running.sweep_position = modulation.sweep_increment == 0
                                 ? full
                                 : std::min(running.sweep_position + modulation.sweep_increment, full);
    // The product needs 64 bits: 255 << 8 times 65536 is beyond 32.
    return static_cast<int32_t>((int64_t{modulation.depth} << scale_bits) * running.sweep_position / full);
}

// ---- Fetching samples

void set_increment(synth_voice& voice, float ratio) {
    // Converting a float that does not fit an int32_t is undefined, hence the cap.
    constexpr float fastest = 1 << 30;
    voice.increment = static_cast<int32_t>(std::min(ratio * one_sample, fastest));
}

void step_vibrato(synth_voice& voice) {
    const int32_t depth = swept_depth(voice.vibrato, voice.sample->vibrato, 6);
    const int32_t bend = depth * synth_vibrato_wave(voice.vibrato.phase++) >> gain_bits;
    // Starts from the bent ratio and not from the present increment, so the swings do not pile up.
    // A depth of 255 bends by at most 16320, nearly two semitones.
    set_increment(voice, voice.bent_ratio * synth_bend_factor(bend));
    voice.frames_to_vibrato_step = voice.sample->vibrato.pace;
}

int16_t interpolate(const synth_voice& voice) {
    const int16_t* const at = voice.sample->data.data() + (voice.position >> synth_fraction_bits);
    const int32_t fraction = voice.position & (one_sample - 1);
    // A whole position reads no neighbour, which matters on the closing zero, the last element
    // there is. Otherwise 100 and 200 at a fraction of 1024 give 125.
    return fraction == 0 ? at[0] : at[0] + ((at[1] - at[0]) * fraction >> synth_fraction_bits);
}

// The three ways to advance by a frame; false at the end of the sample. A high note may pass through a short
// loop several times in one frame.
bool advance_plain(synth_voice& voice) {
    voice.position += voice.increment;
    // Resting exactly on the length is allowed, as the closing zero lies there.
    return voice.position <= voice.sample->length;
}

bool advance_looping(synth_voice& voice) {
    const synth_sample& sample = *voice.sample;
    voice.position += voice.increment;
    // Taking 1 off and adding it back keeps the result above the start and lets it reach the end
    // itself: in a loop from 100 to 200, 250 becomes 150 and 300 becomes 200.
    if (const int64_t excess = voice.position - sample.loop_end; excess > 0)
        voice.position = sample.loop_start + (excess - 1) % (sample.loop_end - sample.loop_start) + 1;
    return true;
}

bool advance_bidirectional(synth_voice& voice) {
    const synth_sample& sample = *voice.sample;
    voice.position += voice.backwards ? -voice.increment : voice.increment;
    const int64_t excess =
        voice.backwards ? sample.loop_start - voice.position : voice.position - sample.loop_end;
    if (excess <= 0) return true;

    const int64_t span = sample.loop_end - sample.loop_start;
    const int64_t since_last_turn = (excess - 1) % span + 1;
    // An even number of whole spans beyond the first turn leaves the direction reversed, an odd
    // one restores it. In a loop from 100 to 200, going forwards to 230 gives 170 backwards, and
    // 330 gives 130 still forwards.
    if ((excess - 1) / span % 2 == 0) voice.backwards = !voice.backwards;
    voice.position =
        voice.backwards ? sample.loop_end - since_last_turn : sample.loop_start + since_last_turn;
    return true;
}

struct fetched {
    std::span<const int16_t> samples;
    bool ended;
};

template <bool (*Advance)(synth_voice&)>
fetched resample(synth_voice& voice, std::span<int16_t> output) {
    const bool has_vibrato = voice.sample->vibrato.pace != 0;
    for (size_t count = 0; count < output.size();) {
        if (has_vibrato) {
            if (voice.frames_to_vibrato_step == 0) step_vibrato(voice);
            --voice.frames_to_vibrato_step;
        }
        output[count++] = interpolate(voice);
        if (!Advance(voice)) return {output.first(count), true};
    }
    return {output, false};
}

fetched copy_unpitched(synth_voice& voice, size_t frames) {
    // Goes by the length and not by the size of the data, which also counts the closing zero and
    // perhaps a stripped tail.
    const auto whole = std::span(voice.sample->data).first(voice.sample->length >> synth_fraction_bits);
    const auto samples = clipped(whole, voice.position >> synth_fraction_bits, frames);
    voice.position += frames * one_sample;
    return {samples, samples.size() < frames};
}

fetched fetch(synth_voice& voice, std::span<int16_t> scratch) {
    const uint8_t modes = voice.sample->modes;
    if (voice.sample->sample_rate == 0) return copy_unpitched(voice, scratch.size());

    // Without an envelope to end it, a loop is left when the key is let go.
    const bool loops = (modes & gf1_mode::looping) && (has_envelope(voice) || voice.is_held());
    if (!loops) return resample<advance_plain>(voice, scratch);
    if (modes & gf1_mode::bidirectional) return resample<advance_bidirectional>(voice, scratch);
    return resample<advance_looping>(voice, scratch);
}

// ---- Envelope and tremolo

void enter_envelope_stage(synth_voice& voice, unsigned stage) {
    for (; stage < synth_envelope_stages; ++stage) {
        // A held note stops before the release and keeps its volume; the zero increment tells the
        // other steps that nothing moves.
        if (voice.is_held() && stage >= first_release_stage) {
            voice.envelope_increment = 0;
            return;
        }
        const int32_t target = voice.sample->envelope_offsets[stage];
        // A stage already at its target would take no time, so the next one is tried. When none is
        // left the voice is done.
        if (target == voice.envelope_volume) continue;

        const int32_t rate = voice.sample->envelope_rates[stage];
        voice.envelope_target = target;
        voice.envelope_increment = target < voice.envelope_volume ? -rate : rate;
        voice.next_envelope_stage = stage + 1;
        return;
    }
    voice.state = voice_state::free;
}

void step_envelope(synth_voice& voice) {
    voice.envelope_volume += voice.envelope_increment;
    const bool arrived = voice.envelope_increment > 0 ? voice.envelope_volume >= voice.envelope_target
                                                      : voice.envelope_volume <= voice.envelope_target;
    if (!arrived) return;
    // Drops any overshoot, so that the next stage starts exactly from this offset.
    voice.envelope_volume = voice.envelope_target;
    enter_envelope_stage(voice, voice.next_envelope_stage);
}

void step_tremolo(synth_voice& voice) {
    const int32_t depth = swept_depth(voice.tremolo, voice.sample->tremolo, 8);
    voice.tremolo.phase += voice.sample->tremolo.pace;
    // At a depth of 255 the factor swings between 3077 and 5116, about a quarter either side of
    // 4096.
    voice.tremolo_factor = (1 << gain_bits) - (synth_tremolo_wave(voice.tremolo.phase >> 5) * depth >> 18);
}

void update_amplitude(synth_voice& voice) {
    for (const int side : {0, 1}) {
        int32_t gain = voice.base_volume[side] * voice.tremolo_factor >> gain_bits;
        // The highest envelope offset, 255 << 16, shifts down to level 127, the last in the table.
        if (has_envelope(voice)) gain = gain * synth_envelope_gain(voice.envelope_volume >> 17) >> gain_bits;
        voice.amplitude[side] = std::min(gain >> 4, greatest_amplitude);
    }
}

void control_step(synth_voice& voice) {
    if (voice.envelope_increment != 0) step_envelope(voice);
    if (voice.sample->tremolo.pace != 0) step_tremolo(voice);
    update_amplitude(voice);
    voice.frames_to_control_step = frames_per_control_step;
}

// ---- Mixing

void mix_constant(stereo_gain amplitude, std::span<const int16_t> samples, wide_frame* mix) {
    for (const int16_t sample : samples) {
        (*mix)[0] += amplitude[0] * sample;
        (*mix++)[1] += amplitude[1] * sample;
    }
}

void mix_controlled(synth_voice& voice, std::span<const int16_t> samples, wide_frame* mix) {
    for (size_t done = 0; done < samples.size();) {
        if (voice.frames_to_control_step == 0) control_step(voice);
        // The envelope may have run out in this very step, and the frames left are then not heard.
        if (!voice.is_busy()) return;
        const auto run = clipped(samples, done, voice.frames_to_control_step);
        mix_constant(voice.amplitude, run, mix + done);
        // The count stays in the voice, so the steps fall on the same frames however the output is
        // divided: from 0, 50 frames make runs of 22, 22 and 6 and leave 16.
        voice.frames_to_control_step -= run.size();
        done += run.size();
    }
}

void mix_fading(stereo_gain amplitude, std::span<const int16_t> samples, wide_frame* mix) {
    constexpr unsigned extra_bits = 6;
    if (samples.empty()) return;
    for (const int side : {0, 1}) {
        int32_t level = amplitude[side] << extra_bits;
        // An amplitude of 100 over 20 samples starts as 6400 and falls by 320, so the first frame
        // gets 95 and the last nothing. The extra bits keep the slope of faint voices fine, and a
        // step of at least 1 brings them down too.
        const int32_t step = std::max<int32_t>(level / samples.size(), 1);
        for (size_t i = 0; i < samples.size() && (level -= step) > 0; ++i)
            mix[i][side] += samples[i] * (level >> extra_bits);
    }
}

stereo_gain pan_gains(uint8_t pan) {
    constexpr int32_t full = 256;
    constexpr uint8_t rightmost = 127;
    if (pan < 3) return {full, 0};
    if (pan >= rightmost - 1) return {0, full};
    // No whole number equals 127 less itself, so the centre uses one entry for both sides to keep
    // them equal.
    return {synth_pan_gain(pan == synth_pan_centre ? pan : rightmost - pan), synth_pan_gain(pan)};
}

}  // namespace

void voice_start(synth_voice& voice, const synth_sample& sample, uint32_t frequency, unsigned output_rate) {
    voice = {};
    // Set before the envelope is entered, which asks whether the note is held.
    voice.state = voice_state::sounding;
    voice.sample = &sample;
    // A 22050 Hz sample played an octave above its root at 44100 Hz gives 1, one stored sample a
    // frame.
    voice.pitch_ratio =
        static_cast<float>(sample.sample_rate) / output_rate * frequency / sample.root_frequency;
    voice.tremolo_factor = 1 << gain_bits;
    if (has_envelope(voice)) enter_envelope_stage(voice, 0);
}

void voice_set_bend(synth_voice& voice, float factor) {
    // The unbent ratio is kept, so each bend replaces the last.
    voice.bent_ratio = voice.pitch_ratio * factor;
    set_increment(voice, voice.bent_ratio);
}

void voice_set_volume(synth_voice& voice, int32_t channel_volume) {
    // A channel volume of 11340 with velocity 100 gives 8859, and a sample volume of 128 makes
    // that 35436.
    const int32_t volume = (channel_volume * voice.velocity >> 7) * voice.sample->volume >> 5;
    const stereo_gain gains = pan_gains(voice.pan);
    voice.base_volume = {volume * gains[0] >> 8, volume * gains[1] >> 8};
    update_amplitude(voice);
}

void voice_release(synth_voice& voice) {
    // The state must change first, or the envelope would stop before its release as for a held
    // note. Without an envelope the sample simply runs on to its end.
    voice.state = voice_state::released;
    if (has_envelope(voice)) enter_envelope_stage(voice, first_release_stage);
}

void voice_render(synth_voice& voice, std::span<wide_frame> mix, std::span<int16_t> scratch) {
    const bool is_dying = voice.state == voice_state::dying;
    // A dying voice gets this one render of at most 20 frames and is then freed. The scratch
    // buffer must be at least as long as the mix.
    const size_t frames = is_dying ? std::min(mix.size(), longest_fade) : mix.size();
    const auto [samples, ended] = fetch(voice, scratch.first(frames));

    if (is_dying) {
        mix_fading(voice.amplitude, samples, mix.data());
    } else if (voice.envelope_increment != 0 || voice.sample->tremolo.pace != 0) {
        mix_controlled(voice, samples, mix.data());
    } else {
        // With the envelope at rest and no tremolo the amplitude cannot change within the block,
        // so the control steps are left out.
        mix_constant(voice.amplitude, samples, mix.data());
    }
    if (is_dying || ended) voice.state = voice_state::free;
}
