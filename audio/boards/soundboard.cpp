/*
 * Picks the fitted board from a table and drives it in two phases. soundboard_reset first clears
 * the parts that boards share, then lets the board's own reset build on that, and records the
 * board in soundboard_fitted. soundboard_bind looks up that record to connect the board, so a
 * reset must come before it.
 */
#include "audio/boards/soundboard.h"

#include "audio/boards/amd98.h"
#include "audio/boards/fifo86.h"
#include "audio/boards/musicgen.h"
#include "audio/boards/opn_boards.h"
#include "audio/boards/opn_shadow.h"
#include "audio/boards/opn_timer.h"
#include "audio/boards/soundrom.h"
#include "audio/chips/buzzer.h"
#include "audio/chips/codec.h"
#include "audio/chips/drums.h"
#include "audio/chips/fmg.h"
#include "audio/chips/opna_adpcm.h"
#include "audio/chips/ssg.h"
#include "audio/chips/tonegen14.h"
#include "audio/reglog.h"
#include "machine/core/host.h"

soundboard_type soundboard_fitted;

namespace {

// Fills the table's empty places, so that callers need no test for a null pointer.
void nothing() {}

constexpr struct board_model {
    soundboard_type type;
    void (*reset)();
    void (*bind)();
} models[] = {
    {soundboard_type::none, nothing, nothing},
    {soundboard_type::pc9801_14, musicgen_reset, musicgen_bind},
    {soundboard_type::pc9801_26, pc9801_26_reset, pc9801_26_bind},
    {soundboard_type::pc9801_86, pc9801_86_reset, pc9801_86_bind},
    {soundboard_type::pc9801_26_86, pc9801_26_86_reset, pc9801_26_86_bind},
    {soundboard_type::pc9801_118, pc9801_118_reset, pc9801_118_bind},
    {soundboard_type::chibi_oto, pc9801_86_reset, chibi_oto_bind},
    {soundboard_type::speak, speak_reset, speak_bind},
    {soundboard_type::spark, spark_reset, spark_bind},
    {soundboard_type::amd98, nothing, amd98_bind},
};

const board_model& model_of(soundboard_type type) {
    const auto found = std::ranges::find(models, type, &board_model::type);
    // An unlisted type falls back to the first row, which has to stay the one for no board.
    return found != std::end(models) ? *found : models[0];
}

void reset_shared_parts() {
    buzzer_reset();
    soundboard_set_ext_hook(nullptr);
    soundrom_name.clear();
    opn_shadow_reset();
    opntimer_reset(0);
    musicgen = {};
    amd98 = {};

    tonegen14_reset();
    fmg_reset();
    for (ssg_state& psg : ssg_chips) ssg_reset(psg);
    drums_reset();
    opna_adpcm_reset();
    fifo86_reset();
    codec_reset();
}

bool sides_are_exchanged() {
    const bool has_jumper =
        soundboard_fitted == soundboard_type::speak || soundboard_fitted == soundboard_type::spark;
    // Unequal means exchanged: the setting and the jumper cancel each other when both are on.
    return machine_config.xspeaker != (has_jumper && machine_config.optSPB_X);
}

}  // namespace

void soundboard_reset(soundboard_type type) {
    reset_shared_parts();
    const board_model& model = model_of(type);
    model.reset();
    // The type comes from the row that was found, so an unknown one is stored as none. It has to
    // be set before sides_are_exchanged, which reads it.
    soundboard_fitted = model.type;

    audioout_set_swap_lr(sides_are_exchanged());
    keyview_set_layout(soundboard_fitted);
    fmg_set_crossmix(machine_config.optSPBVR, machine_config.optSPBVL);
}

void soundboard_bind() {
    model_of(soundboard_fitted).bind();
    mix_add_stream<buzzer_stream>();
    reglog_restart_tick();
}
