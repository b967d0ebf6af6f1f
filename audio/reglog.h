// Logs the register writes of a board's first OPN or OPNA to an S98 file, version 1, for outside players.
//
//   128 bytes of header, then   00h r v  a write                FFh    a millisecond passes
//                               01h r v  in the extended bank   FEh n  n + 2 pass
//                               FDh      the end
//
// A count takes seven bits a byte, low ones first, with bit 7 set while more follow.
#pragma once

#include <cstdint>
#include <string_view>

enum class reglog_device : uint8_t { first_bank, extended_bank };

void reglog_init();
void reglog_shutdown();

// The log opens with the registers as they stand, and goes on across resets and state loads.
[[nodiscard]] bool reglog_open(std::string_view path);
void reglog_close();
bool reglog_is_open();

void reglog_write(reglog_device device, uint8_t reg, uint8_t value);
void reglog_restart_tick();  // the scheduler has been cleared
