// The profile's main section: the settings of the machine and of the front end.
#pragma once

#include <vector>

#include "frontend/logic/profile_key.h"

inline constexpr const char* profile_main_section = is_pc9821 ? "Veskamorenta21" : "VeskamorentaII";

// In the order in which the keys are written.
std::vector<profile_key> profile_main_table();
