/*
 * A looping DirectSound buffer is kept filled in two halves: audioout_poll watches the play
 * position and, when it enters one half, fill_half writes the mixer's frames into the other. The
 * stream needs audioout_init, audioout_create_stream and audioout_play in that order, then polls
 * more frequent than a half is long. Seek sounds are decoded once into buffers of their own.
 * Stream and seek sounds share one set of suspension reasons, and requests to play or stop are
 * ignored while one stands.
 */
#include "frontend/host/audioout.h"

#include "frontend/win32.h"

#include <dsound.h>

#include <optional>

#include "audio/mixer.h"
#include "audio/synth/bank.h"
#include "audio/wavedec.h"
#include "frontend/host/ports/fmcard.h"
#include "frontend/host/ports/mt32.h"
#include "frontend/logic/reasons.h"
#include "frontend/program.h"

namespace {

using sound_buffer = com_ptr<IDirectSoundBuffer>;

constexpr unsigned shortest_latency_ms = 40;
constexpr unsigned longest_latency_ms = 1000;
constexpr unsigned stream_channels = 2;
constexpr unsigned half_granularity = 4;  // frames

com_ptr<IDirectSound> device;
sound_buffer stream_buffer;
std::array<sound_buffer, 2> seek_buffers;
std::shared_ptr<synth_module> synth_bank;

DWORD half_size;
// Empty until a poll has seen a position. Empty equals neither true nor false, so the first poll
// after a clear or a new stream fills a half.
std::optional<bool> was_in_first_half;
mix_converter_fn converter = mix_saturate_s16;
reason_set<silence_reason> suspended;

sound_buffer& buffer_of(seek_wave wave) {
    return seek_buffers[static_cast<size_t>(wave)];
}

bool create_buffer(sound_buffer& buffer, unsigned rate, unsigned channels, DWORD size,
                   DWORD extra_flags = 0) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = channels * sizeof(int16_t);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;

    // audioout_poll depends on a precise play position, and SetVolume fails on a buffer made
    // without DSBCAPS_CTRLVOLUME.
    auto description = sized_record<DSBUFFERDESC>();
    description.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_STICKYFOCUS | DSBCAPS_CTRLVOLUME |
                          DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | extra_flags;
    description.dwBufferBytes = size;
    description.lpwfxFormat = &format;
    return SUCCEEDED(device->CreateSoundBuffer(&description, buffer.put(), nullptr));
}

// Has `write` fill a part of the buffer, which must not wrap round its end.
void write_buffer(const sound_buffer& buffer, DWORD offset, DWORD size, auto write) {
    void* start;
    DWORD locked_size;
    const auto lock = [&] { return buffer->Lock(offset, size, &start, &locked_size, nullptr, nullptr, 0); };
    HRESULT result = lock();
    // A lost buffer is restored and locked once more. If that fails too, `write` is not called.
    if (result == DSERR_BUFFERLOST && SUCCEEDED(buffer->Restore())) result = lock();
    if (FAILED(result)) return;
    write(std::span(static_cast<int16_t*>(start), locked_size / sizeof(int16_t)));
    buffer->Unlock(start, locked_size, nullptr, 0);
}

void write_silence(std::span<int16_t> samples) {
    std::ranges::fill(samples, 0);
}

void fill_half(DWORD offset) {
    // The frames stay locked until they are converted, and mix_unlock is reached even if the
    // buffer could not be locked. Without frames, silence replaces the old half, which would
    // otherwise sound again in the loop.
    const std::span<const mix_frame> frames = mix_lock();
    write_buffer(stream_buffer, offset, half_size, [&](std::span<int16_t> samples) {
        frames.empty() ? write_silence(samples) : converter(samples, frames);
    });
    mix_unlock(frames);
}

void stop_and_release(sound_buffer& buffer) {
    if (buffer) buffer->Stop();
    buffer.reset();
}

std::vector<int16_t> decode_all(wavedec_context& decoder) {
    std::vector<int16_t> samples;
    std::array<int16_t, 1024> block;
    while (const size_t count = wavedec_read(decoder, block))
        samples.insert(samples.end(), block.begin(), block.begin() + count);
    return samples;
}

}  // namespace

// On failure the device goes back to null, which is what audioout_create_stream and
// audioout_wave_load test.
bool audioout_init() {
    if (FAILED(DirectSoundCreate(nullptr, device.put(), nullptr)) ||
        (FAILED(device->SetCooperativeLevel(main_window, DSSCL_PRIORITY)) &&
         FAILED(device->SetCooperativeLevel(main_window, DSSCL_NORMAL)))) {
        device.reset();
        return false;
    }
    mt32_load();
    return true;
}

void audioout_term() {
    mt32_unload();
    for (sound_buffer& buffer : seek_buffers) stop_and_release(buffer);
    audioout_release_stream();
    device.reset();
}

// ---- The stream

unsigned audioout_create_stream(unsigned rate, unsigned latency_ms) {
    if (!device || !mix_rate_is_supported(rate)) return 0;
    // The latency covers both halves. At 44100 Hz and 40 ms that is 1764 frames, or 882 for a
    // half, rounded up to 884; half_size is then 884 x 2 x 2 = 3536 bytes.
    const unsigned in_both_halves =
        rate * std::clamp(latency_ms, shortest_latency_ms, longest_latency_ms) / 1000;
    const unsigned frames = round_up(in_both_halves / 2, half_granularity);
    half_size = frames * stream_channels * sizeof(int16_t);
    // A new stream starts unswapped, so audioout_set_swap_lr has to be called after this.
    converter = mix_saturate_s16;

    const auto create = [&] { return create_buffer(stream_buffer, rate, stream_channels, 2 * half_size); };
    bool created = create();
    if (!created) created = create();  // it gets a second try
    if (!created) return 0;

    synth_bank = synthbank_create(rate);
    if (synth_bank) synthbank_load_all(*synth_bank);
    mt32_set_rate(rate);
    was_in_first_half.reset();
    return frames;
}

void audioout_release_stream() {
    // Holders of the pointer from audioout_synth_module share ownership, so the module lives until
    // they let go.
    synth_bank.reset();
    mt32_set_rate(0);
    stop_and_release(stream_buffer);
}

std::shared_ptr<synth_module> audioout_synth_module() {
    return synth_bank;
}

void audioout_clear() {
    if (!stream_buffer) return;
    write_buffer(stream_buffer, 0, 2 * half_size, write_silence);
    // From position 0 the next poll fills the second half while the first plays as silence.
    stream_buffer->SetCurrentPosition(0);
    was_in_first_half.reset();
}

void audioout_play() {
    if (suspended.any()) return;
    if (stream_buffer) stream_buffer->Play(0, 0, DSBPLAY_LOOPING);
    fmcard_mute(fmcard_output::restored);
}

void audioout_stop() {
    if (suspended.any()) return;
    if (stream_buffer) stream_buffer->Stop();
    fmcard_mute(fmcard_output::silent);
}

// With a half_size of 3536, position 3000 fills the bytes from 3536 on, position 4000 fills those
// from 0, and a further poll at 5000 does nothing.
void audioout_poll() {
    DWORD position;
    if (!stream_buffer || FAILED(stream_buffer->GetCurrentPosition(&position, nullptr))) return;
    const bool in_first_half = position < half_size;
    if (in_first_half == was_in_first_half) return;
    was_in_first_half = in_first_half;
    fill_half(in_first_half ? half_size : 0);
}

void audioout_set_swap_lr(bool swapped) {
    converter = swapped ? mix_saturate_s16_swapped : mix_saturate_s16;
}

void audioout_suspend(silence_reason reason) {
    // Stopping comes first, because the stop functions do nothing once a reason stands.
    audioout_stop();
    audioout_wave_stop(seek_wave::long_seek);
    audioout_wave_stop(seek_wave::single_step);
    suspended.raise(reason);
}

void audioout_resume(silence_reason reason) {
    if (!suspended.lift(reason)) return;
    // Without this, sound from before the suspension would be heard again.
    audioout_clear();
    audioout_play();
}

// ---- The seek sounds

void audioout_wave_load(seek_wave wave, const char* resource_name) {
    std::optional<wavedec_context> decoder = wavedec_open(resource_bytes("EXTROM", resource_name));
    if (!device || !decoder) return;
    const std::vector<int16_t> samples = decode_all(*decoder);
    const DWORD size = samples.size() * sizeof(int16_t);
    if (!create_buffer(buffer_of(wave), decoder->rate, decoder->channels, size, DSBCAPS_STATIC)) return;
    write_buffer(buffer_of(wave), 0, size,
                 [&](std::span<int16_t> to) { std::copy_n(samples.begin(), to.size(), to.begin()); });
}

// Each per cent below 100 is a decibel less.
void audioout_wave_volume(seek_wave wave, unsigned percent) {
    // DirectSound takes hundredths of a decibel from -10000 to 0, so 80 per cent gives -2000, or
    // -20 dB. More than 100 would leave that range.
    if (buffer_of(wave)) buffer_of(wave)->SetVolume(DSBVOLUME_MIN + 100 * static_cast<LONG>(percent));
}

bool audioout_wave_play(seek_wave wave, bool loop) {
    if (suspended.any() || !buffer_of(wave)) return false;
    buffer_of(wave)->Play(0, 0, bits_if(loop, DSBPLAY_LOOPING));
    return true;
}

void audioout_wave_stop(seek_wave wave) {
    if (!suspended.any() && buffer_of(wave)) buffer_of(wave)->Stop();
}
