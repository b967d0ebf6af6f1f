// The state files beside the program: ten slots, and the resume file that carries the machine from one run
// to the next.
#pragma once

inline constexpr unsigned state_slot_count = 10;

void state_slot_save(unsigned slot);  // a failure is reported, and the slot keeps what it held
void state_slot_load(unsigned slot);  // whether or not its disk images have changed

enum class load_answer { loaded, not_loaded, cancelled };

// Asks first if a disk image has changed since.
load_answer resume_file_load();

// At exit: writes the file with `e_resume`, and deletes it without.
void resume_file_update();
