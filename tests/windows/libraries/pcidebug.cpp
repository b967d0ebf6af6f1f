// A PCI bus with the FM card on it. The card is busy for two reads after each write or, when the environment
// has VKZ_CARD_HANGS, for ever.
#include <cstdint>
#include <cstdlib>

#include "tests/windows/libraries/call_log.h"

namespace {

constexpr uint32_t card_address = 2 << 8 | 5 << 3 | 1;
constexpr uint32_t base = 0xE8000000;
int busy_reads;

}  // namespace

extern "C" {

uint32_t _pciConfigReadLong(uint32_t address, uint32_t offset) {
    if (address != card_address) return 0xFFFFFFFF;
    return offset == 0 ? 0x81216809 : offset == 0x14 ? base : 0;
}

uint8_t _MemReadChar(uint32_t address) {
    if (address != base + 0x100 || std::getenv("VKZ_CARD_HANGS")) return 0x80;
    return busy_reads != 0 && busy_reads-- ? 0x80 : 0x7F;
}

void _MemWriteChar(uint32_t address, uint8_t value) {
    log_call(busy_reads != 0 ? "while-busy:%X=%02X " : "%X=%02X ", address - base, value);
    busy_reads = 2;
}

void _MemWriteLong(uint32_t address, uint32_t value) {
    log_call("%X=%08X ", address - base, value);
}

// Required, but never called.
void _pciFindPciDevice() {}
void _MemWriteShort() {}
void _MemReadShort() {}
void _MemReadLong() {}
}
