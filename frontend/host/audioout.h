// Sound output through DirectSound: one looping buffer, whose half that is not playing is refilled from the
// mixer, and the two seek sounds. The emulation's side is declared in machine/core/host.h.
#pragma once

#include <memory>

#include "machine/core/host.h"

// False when there is no sound device. All else then does nothing, and the machine runs silent.
bool audioout_init();
void audioout_term();

// Nothing plays while any of these stands.
enum class silence_reason {
    background,  // also while a debug view is the active window
    modal,       // dialogs, menus, moves of the main window
    tool_window,
    utility_window,  // the key display, the soft keyboard and the memory map
};
void audioout_suspend(silence_reason reason);
void audioout_resume(silence_reason reason);

// From the "EXTROM" resource of that name. A missing or malformed one stays silent.
void audioout_wave_load(seek_wave wave, const char* resource_name);
void audioout_wave_volume(seek_wave wave, unsigned percent);

// The built-in synthesiser's instruments at the stream's rate; null without a stream or without instruments.
struct synth_module;
std::shared_ptr<synth_module> audioout_synth_module();
