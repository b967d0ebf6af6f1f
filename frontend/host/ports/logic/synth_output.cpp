/*
 * Makes the built-in synthesiser a MIDI output that is also a stream of the mixer. The output's
 * two routines share one mixed_output, which owns the synthesiser; when the last of them goes, the
 * stream is removed before the synthesiser is destroyed.
 */
#include "frontend/host/ports/logic/synth_output.h"

#include "audio/synth/synth.h"
#include "frontend/host/ports/logic/mixed_output.h"

namespace {

constexpr size_t frames_at_a_time = 512;

class built_in_synth {
public:
    explicit built_in_synth(std::unique_ptr<synth_instance> synth) : synth_(std::move(synth)) {}

    void send_short(uint32_t message) { synth_short_message(*synth_, message); }
    void send_long(byte_view message) { synth_sysex(*synth_, message); }

    void mix(std::span<mix_frame> frames) {
        for (auto to = frames.begin(); to != frames.end();) {
            // May return fewer frames than asked for, so the loop asks again for the remainder. An
            // empty result leaves the remaining frames as they are.
            const std::span<const mix_frame> rendered = synth_render(*synth_, frames.end() - to);
            if (rendered.empty()) return;
            for (const mix_frame& frame : rendered) to++->add(frame.left, frame.right);
        }
    }

private:
    std::unique_ptr<synth_instance> synth_;
};

}  // namespace

std::optional<midi_output> synth_output_open(std::shared_ptr<const synth_module> instruments) {
    std::unique_ptr<synth_instance> synth = synth_open(std::move(instruments), frames_at_a_time);
    if (!synth) return {};
    return midi_output_to(std::make_shared<mixed_output<built_in_synth>>(std::move(synth)));
}
