/*
 * Loads segment registers with their caches and checks accesses against them. Without descriptors
 * a base is simply the selector times 16. Otherwise a load fetches the descriptor, checks it and
 * marks it accessed before the register and cache change, so a fault leaves the old segment in
 * place. For the stack, checking and loading are separate functions, which lets a caller validate
 * first and commit later. Accesses are judged afterwards from the cache alone, without reading the
 * descriptor table again.
 */
#include "cpu/ia32/memory/segment.h"

#include "cpu/ia32/memory/fetch.h"
#include "cpu/ia32/panic.h"

namespace ia32_core {
namespace {

constexpr descriptor_cache real_mode_cache(segment_index segment, uint32_t base, uint32_t limit) {
    descriptor_cache cache{};
    cache.base = base;
    cache.end = base + limit;
    cache.limit = limit;
    cache.code = segment == seg_cs;
    cache.rw = cache.valid = cache.present = cache.s = 1;
    cache.type = type_rw;
    cache.access_ok = for_reading | for_writing;
    return cache;
}

// A null selector may be loaded; using it faults.
descriptor_cache fetch_data_segment(uint16_t selector, exception_vector fault) {
    if (selector_index(selector) == 0) return {};
    const selector_record data = selector_fetch_descriptor(selector);
    // A selector beyond its table also fails here, since its descriptor is not valid and so not
    // readable.
    require(is_readable(data.desc) && data.is_within_reach(), fault, data.index());
    selector_set_accessed(data);
    return data.desc;
}

}  // namespace

void load_segreg(segment_index segment, uint16_t selector, exception_vector fault) {
    if (!uses_descriptors()) return ia32_set_real_segment(segment, selector);
    if (segment == seg_ss) return load_ss_cache(fetch_stack_segment(selector, cpl(), fault));
    ia32.seg_cache[segment] = fetch_data_segment(selector, fault);
    ia32.sreg[segment] = selector;
}

selector_record fetch_stack_segment(uint16_t selector, unsigned level, exception_vector fault,
                                    uint16_t error_bits) {
    const selector_record stack = selector_fetch_descriptor(selector);
    // RPL and DPL must both equal the level: at level 3, selector 0x20 faults whatever its DPL. A
    // null selector fails as not writable.
    require(is_writable(stack.desc) && stack.rpl() == level && stack.desc.dpl == level, fault,
            stack.index() | error_bits);
    selector_set_accessed(stack, exc_stack, error_bits);
    return stack;
}

void load_cs_cache(const selector_record& code, unsigned level) {
    // The new privilege level replaces the selector's RPL: 0x1B loaded at level 0 becomes 0x18.
    ia32.sreg[seg_cs] = code.index() | level;
    ia32.seg_cache[seg_cs] = code.desc;
    set_code_mode(level, code.desc.big);
}

void load_ss_cache(const selector_record& stack) {
    ia32.sreg[seg_ss] = stack.selector;
    ia32.seg_cache[seg_ss] = stack.desc;
    ia32.ss_big = stack.desc.big;
}

// Base and limit stay in the cache; only its validity and the record of permitted uses are
// cleared.
void invalidate_segment(segment_index segment) {
    ia32.sreg[segment] = 0;
    ia32.seg_cache[segment].valid = 0;
    ia32.seg_cache[segment].access_ok = 0;
}

void reset_segments(std::array<uint16_t, 6> selectors) {
    ia32.sreg = selectors;
    for (const segment_index segment : all_segments)
        ia32.seg_cache[segment] = real_mode_cache(segment, 0, real_mode_limit);
    // The window may still show code from the old CS base.
    close_code_window();
}

void load_ldtr(uint16_t selector, exception_vector fault) {
    if (selector_index(selector) == 0) {
        ia32.ldtr = 0;
        ia32.ldtr_cache = {};
        return;
    }
    const selector_record table = selector_fetch_descriptor(selector);
    // An LDT can be described only in the GDT, so a selector with the LDT bit is refused.
    require(!table.in_ldt() && is_system(table.desc, system_type::ldt), fault, selector);
    if (table.desc.limit < 7)
        ia32_panic("load_ldtr: LDTR descriptor limit < 7 (limit = %d)", table.desc.limit);
    // An absent table raises its own fault, unless the caller asked for invalid TSS, which then
    // covers this case too.
    require(table.desc.present, fault == exc_invalid_tss ? fault : exc_not_present, selector);
    ia32.ldtr = selector;
    ia32.ldtr_cache = table.desc;
}

void segcache_check(descriptor_cache& cache, bool is_stack, uint32_t offset, unsigned length,
                    segment_use use) {
    const exception_vector fault = is_stack ? exc_stack : exc_protection;
    // An unusable segment raises a protection fault even for the stack; the stack fault is for the
    // checks after this one.
    require(cache.valid, exc_protection);
    require(cache.present || !ia32.pe, fault);

    // The type decides and `code` does not: real mode gives CS the type of writable data.
    const bool code = cache.type & type_code;
    const bool rw = cache.type & type_rw;
    // Writing needs writable data; reading needs data of either kind or readable code.
    require(use == for_writing ? !code && rw : !code || rw, fault);

    // 64 bits keep the sum from wrapping: four bytes at 0xFFFFFFFF end beyond any limit. The
    // length must be at least 1.
    const uint64_t last = uint64_t{offset} + (length - 1);
    // A 16-bit segment that expands down with limit 0x0FFF allows offsets 0x1000 to 0xFFFF, so a
    // word at 0xFFFF faults.
    require(
        expands_down(cache) ? offset > cache.limit && last <= offset_mask(cache.big) : last <= cache.limit,
        fault);
    cache.access_ok |= use;
}

}  // namespace ia32_core

// The limit stays, so that one set in protected mode outlives the return to real mode.
void ia32_set_real_segment(segment_index segment, uint16_t selector) {
    using namespace ia32_core;
    // Taken before the cache is rebuilt with an rpl of 0 and put back for CS, so that loading CS
    // here keeps the privilege level.
    const unsigned level = cpl();
    descriptor_cache& cache = ia32.seg_cache[segment];
    ia32.sreg[segment] = selector;
    cache = real_mode_cache(segment, selector * 16, cache.limit);
    if (segment == seg_cs) {
        cache.rpl = level;
        close_code_window();
    }
}
