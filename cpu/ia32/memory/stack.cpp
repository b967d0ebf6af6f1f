/*
 * Decides before any access whether a stack segment can take a whole frame or supply one, so that
 * stack_cursor's require_room and require_contents can raise #SS with the selector while nothing
 * has moved.
 */
#include "cpu/ia32/memory/stack.h"

namespace ia32_core {
namespace {

void require_fit(uint16_t selector, const descriptor_cache& cache, bool fits) {
    require(is_writable(cache) && cache.present && fits, exc_stack, selector_index(selector));
}

}  // namespace

void stack_check_push(uint16_t selector, const descriptor_cache& cache, uint32_t offset, uint32_t bytes) {
    const uint32_t top = offset_mask(cache.big);
    if (cache.conf_expdown) {
        // An expand-down segment holds the offsets above its limit. With limit 0FFFh, 16 bytes
        // still fit below offset 1010h, since the lowest lands on 1000h.
        require_fit(selector, cache, offset >= bytes && offset - bytes > cache.limit && offset <= top);
    } else if (offset == 0) {
        require_fit(selector, cache, cache.limit >= top);  // the first push wraps round to the top
    } else {
        require_fit(selector, cache, offset >= bytes && offset - 1 <= cache.limit);
    }
}

void stack_check_pop(uint16_t selector, const descriptor_cache& cache, uint32_t offset, uint32_t bytes) {
    const uint32_t top = offset_mask(cache.big);
    // Held in 64 bits because last + 1 would wrap to 0 for a limit of FFFFFFFFh.
    const uint64_t last = cache.conf_expdown ? top : cache.limit;
    require_fit(selector, cache, offset != top && offset <= last && range_fits(offset, bytes, last + 1));
}

void stack_cursor::push_sized(bool wide, uint32_t value) {
    wide ? push<uint32_t>(value) : push<uint16_t>(value);
}

uint32_t stack_cursor::pop_sized(bool wide) {
    return wide ? pop<uint32_t>() : pop<uint16_t>();
}

}  // namespace ia32_core
