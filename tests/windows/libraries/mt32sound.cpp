// Plays a square wave of 441 Hz from the first note-on.
#include <cstdint>

#include "tests/windows/libraries/call_log.h"

namespace {

// The length of one wave in frames: 44100 / 441 = 100. Zero means closed, and a mix in that state
// is logged as wrong.
unsigned period;
unsigned frames_played;
bool has_note;

}  // namespace

extern "C" {

int MT32Sound_Open(int rate, int a, int b, int c, int d, int e) {
    log_call("open(%d,%d,%d,%d,%d,%d) ", rate, a, b, c, d, e);
    period = rate / 441;
    return 0;
}

void MT32Sound_Close() {
    log_call("%s ", "close");
    period = 0;
    has_note = false;
}

void MT32Sound_Write(uint8_t byte) {
    log_call("%02X ", byte);
    if (byte == 0x90) has_note = true;
}

int MT32Sound_Mix(int16_t* samples, unsigned frames) {
    if (period == 0 || frames > 512) log_call("wrong-mix(%u) ", frames);
    for (unsigned i = 0; i < frames; ++i) {
        // With a period of 100, frames 0 to 49 are high and 50 to 99 low. The count runs on from
        // call to call, so the wave does not break between blocks.
        const int level = !has_note ? 0 : frames_played++ % period < period / 2 ? 3000 : -3000;
        samples[2 * i] = samples[2 * i + 1] = level;
    }
    return 0;
}
}
