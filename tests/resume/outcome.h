#pragma once

#include <string>

#include "machine/system/statefile.h"
#include "tests/harness/memory_screen.h"
#include "tests/harness/test_machine.h"

// Runs 100 frames, and leaves the machine in "<name>.state" and its picture in "<name>.bmp".
[[nodiscard]] inline bool run_on_and_record(const std::string& name) {
    test_machine::run_frames(100);
    return statefile_save(name + ".state") == statefile_ok && screen.save(name + ".bmp");
}
