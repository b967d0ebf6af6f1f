#include "cpu/ia32/memory/fetch.h"

#include <algorithm>

#include "cpu/ia32/control/exception.h"

namespace ia32_core {

code_window_state code_window;

namespace {

// Covers the page at `offset` or, without paging, all of main memory.
void open_code_window(uint32_t offset) {
    const descriptor_cache& cs = ia32.seg_cache[seg_cs];
    close_code_window();

    // The last byte before EIP wraps is left out, so that a fetch inside the window need not wrap it.
    const uint32_t last = std::min(cs.limit, offset_mask(ia32.prefix_default.op32) - 1);
    if (offset > last) return;

    uint32_t address = cs.base + offset;
    if (ia32.pg) {
        code_window.mapping = paging_translate(address, ia32.user_access);
        if (!code_window.mapping.is_current()) return;
        address = code_window.mapping.physical(address);
    }
    const uint8_t* byte = phys_plain_memory(address);
    if (!byte) return;

    const uint32_t run = !ia32.pg && address < mem::text_codes ? mem::text_codes : page_size;
    const uint32_t in_run = run == page_size ? address % page_size : address;
    const uint32_t behind = std::min(offset, in_run);
    const uint32_t ahead = std::min(last - offset, run - 1 - in_run);
    code_window.bytes = byte - behind;
    code_window.first = offset - behind;
    code_window.size = behind + 1 + ahead;
}

}  // namespace

template <operand T>
T code_fetch_checked() {
    const descriptor_cache& cs = ia32.seg_cache[seg_cs];
    require(uint64_t{ia32.eip} + (sizeof(T) - 1) <= cs.limit, exc_protection);
    const T value = linear_read<T>(cs.base + ia32.eip, ia32.user_access);
    open_code_window(ia32.eip);
    ia32.eip = eip_plus(sizeof(T));
    return value;
}

template uint8_t code_fetch_checked();
template uint16_t code_fetch_checked();
template uint32_t code_fetch_checked();

}  // namespace ia32_core
