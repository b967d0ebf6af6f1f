// Saving and loading the whole machine, between frames. Results are the statefile_* values.
#pragma once

#include <string>
#include <string_view>

#include "machine/core/statefile_io.h"

// A file that is already there is replaced only when the save succeeds.
[[nodiscard]] int statefile_save(std::string_view path);

// Whether the file fits this program, and a line in `messages` for each disk image that has changed since.
[[nodiscard]] int statefile_check(std::string_view path, std::string& messages);

// A failure leaves the machine untouched or, once loading has begun, freshly reset.
[[nodiscard]] int statefile_load(std::string_view path);
