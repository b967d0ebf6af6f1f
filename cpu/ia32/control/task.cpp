/*
 * Switches between hardware tasks, and reads the running task's TSS for inner stack pointers, the
 * back link and the I/O map. tss_view gives both TSS formats one numbering of items, so most code
 * need not ask which it has. task_switch checks and reads the new TSS, saves the registers in the
 * old one, settles the busy bits and the task register, then has start_task load the image. Once
 * start_task has set the new EIP, a fault belongs to the new task.
 */
#include "cpu/ia32/control/task.h"

#include "cpu/ia32/memory/segment.h"
#include "cpu/ia32/memory/stack.h"
#include "cpu/ia32/panic.h"

namespace ia32_core {
namespace {

// Both kinds of TSS are rows of items, words in one and dwords in the other:
//
//   back link, stack pointer and SS of levels 0-2, [CR3], IP, flags, 8 registers, 4 or 6 selectors, LDT,
//   [debug-trap word and I/O map offset]
class tss_view {
public:
    static constexpr unsigned back_link = 0;
    static constexpr unsigned inner_stacks = 1;
    static constexpr unsigned cr3 = 7;

    explicit tss_view(const descriptor_cache& segment)
        : wide(segment.big), base_(segment.base), limit_(segment.limit) {}

    // Members are initialized in the order of declaration, so `wide` must stay ahead of the item
    // numbers, and each of those behind the ones it is computed from.
    const bool wide;
    // Only the wide form has CR3 as item 7, which moves everything after it by one. The LDT is
    // thus item 24 in the wide form, at offset 96, and item 21 in the narrow one, at offset 42.
    const unsigned ip = wide ? 8 : 7;
    const unsigned flags = ip + 1;
    const unsigned registers = flags + 1;
    const unsigned selectors = registers + 8;
    const unsigned selector_count = wide ? 6 : 4;
    const unsigned ldt = selectors + selector_count;

    uint32_t offset_of(unsigned item) const { return item * item_size(wide); }
    bool holds(unsigned item) const { return offset_of(item + 1) - 1 <= limit_; }
    // The wide form must reach through the item after the LDT, which takes a limit of at least
    // 103; the narrow form ends with the LDT and takes 43.
    bool is_complete() const { return holds(wide ? ldt + 1 : ldt); }

    uint16_t word(unsigned item) const { return linear_read<uint16_t>(address_of(item)); }
    uint32_t value(unsigned item) const {
        return wide ? linear_read<uint32_t>(address_of(item)) : word(item);
    }
    bool debug_trap() const { return wide && bit_is_set(word(ldt + 1), 0); }
    // The last dword holds two words: the debug-trap word at offset 100 and the map's offset at
    // 102. A narrow TSS has no map, which is reported as 0.
    uint16_t iomap_offset() const { return wide ? linear_read<uint16_t>(address_of(ldt + 1) + 2) : 0; }

    void set_word(unsigned item, uint16_t value) const { linear_write<uint16_t>(address_of(item), value); }
    void set_value(unsigned item, uint32_t value) const {
        wide ? linear_write<uint32_t>(address_of(item), value) : set_word(item, value);
    }

    void require_writable_pages() const {
        // Tested for writing ahead of time, so that no page fault can come halfway through saving
        // a task.
        if (ia32.pg) cpu_linear_memory_check(base_, limit_, access_write);
    }

private:
    uint32_t address_of(unsigned item) const { return base_ + offset_of(item); }

    uint32_t base_;
    uint32_t limit_;
};

struct task_image {
    uint32_t cr3;
    uint32_t eip;
    uint32_t eflags;
    std::array<ia32_register, 8> reg;
    std::array<uint16_t, 6> sreg;
    uint16_t ldt;
    uint16_t iomap_offset;
};

task_image read_task(const tss_view& tss) {
    constexpr uint8_t task_debug_trap = 0x40;
    // Zeroed first, so that a narrow TSS leaves CR3, FS and GS at 0.
    task_image task{};
    if (tss.wide) task.cr3 = tss.value(tss.cr3);
    task.eip = tss.value(tss.ip);
    task.eflags = tss.value(tss.flags);
    for (unsigned i = 0; i < task.reg.size(); ++i) task.reg[i].dword = tss.value(tss.registers + i);
    for (unsigned i = 0; i < tss.selector_count; ++i) task.sreg[i] = tss.word(tss.selectors + i);
    task.ldt = tss.word(tss.ldt);
    if (tss.debug_trap()) ia32.task_debug_bits |= task_debug_trap;
    task.iomap_offset = tss.iomap_offset();
    return task;
}

// CR3 and the LDT selector are not written back, nor are the inner stack pointers: a switch only
// reads them from a TSS.
void save_running_task(const tss_view& tss, uint32_t eflags) {
    tss.set_value(tss.ip, ia32.eip);
    tss.set_value(tss.flags, eflags);
    for (unsigned i = 0; i < ia32.reg.size(); ++i) tss.set_value(tss.registers + i, ia32.reg[i].dword);
    for (unsigned i = 0; i < tss.selector_count; ++i) tss.set_word(tss.selectors + i, ia32.sreg[i]);
}

// Turns the busy bit over, in the GDT and in `cache`.
void set_task_busy(uint16_t selector, descriptor_cache& cache, bool busy) {
    constexpr uint32_t busy_bit = type_in_high_dword(type_busy);
    const uint32_t address = ia32.gdtr_base + descriptor_offset(selector);
    const uint32_t high = read_descriptor_high(address);
    // The bit is flipped by XOR below, so it must be known to stand the other way first.
    if (busy && (high & busy_bit)) ia32_panic("CPU_SET_TASK_BUSY: already busy (%04x:%08x)", selector, high);
    if (!busy && !(high & busy_bit))
        ia32_panic("CPU_SET_TASK_FREE: already free (%04x:%08x)", selector, high);
    write_descriptor_high(address, high ^ busy_bit);
    // The cached type has to follow, because running_tss tests it for a busy TSS.
    set_bits(cache.type, type_busy, busy);
}

void set_task_register(const selector_record& task, uint16_t iomap_offset) {
    ia32.tr = task.selector;
    ia32.tr_cache = task.desc;
    // A limit of 0 makes check_io_bitmap refuse every port, and stays so when the map's offset is
    // 0 or not below the segment's limit. With a segment limit of 0x2068 and an offset of 0x68,
    // the map gets a limit of 0x2000, enough for all 65536 ports.
    ia32.iomap_limit = 0;
    if (iomap_offset != 0 && iomap_offset < task.desc.limit) {
        ia32.iomap_base = task.desc.base + iomap_offset;
        ia32.iomap_limit = std::min<uint32_t>(task.desc.limit - iomap_offset, UINT16_MAX);
    }
}

void load_task_segments() {
    // Emptied first, so that a fault partway leaves no segment of the old task in use.
    ia32.seg_cache.fill({});
    const selector_record code = selector_fetch_descriptor(ia32.sreg[seg_cs]);
    const bool level_fits =
        is_conforming(code.desc) ? code.desc.dpl <= code.rpl() : code.desc.dpl == code.rpl();
    require(is_code(code.desc) && level_fits, exc_invalid_tss, code.index());
    selector_set_accessed(code);
    // CS is loaded ahead of the others because its RPL becomes the new task's privilege level.
    load_cs_cache(code, code.rpl());
    for (const segment_index segment : {seg_es, seg_ss, seg_ds, seg_fs, seg_gs})
        load_segreg(segment, ia32.sreg[segment], exc_invalid_tss);
}

void start_task(const task_image& task) {
    // Both are set, so that a fault in the rest of the loading is reported at the new task's first
    // instruction.
    ia32.prev_eip = ia32.eip = task.eip;
    ia32.reg = task.reg;

    // By way of protected mode, so that a virtual-8086 task has its segments loaded whatever ran before it.
    ia32_set_eflags_masked(0, flag_vm);
    reset_segments(task.sreg);
    set_code_mode(0, ia32.prefix_default.op32);
    ia32_set_eflags_masked(task.eflags, privileged_flags);

    // The LDT must be in place before the segments, since their selectors may point into it.
    load_ldtr(task.ldt, exc_invalid_tss);
    if (!ia32.vm86) load_task_segments();
    require(ia32.eip <= ia32.seg_cache[seg_cs].limit, exc_protection);
}

tss_view running_tss(const char* asker) {
    if (!is_system(ia32.tr_cache, system_type::busy_tss))
        ia32_panic("%s: task register is invalid (%d)\n", asker, ia32.tr_cache.type);
    return tss_view(ia32.tr_cache);
}

}  // namespace

void load_task_register(uint16_t selector) {
    selector_record task = selector_fetch_descriptor(selector);
    // Only an available TSS is accepted, so a busy one ends in a fault here and never reaches the
    // panic in set_task_busy.
    require(!task.in_ldt() && is_system(task.desc, system_type::available_tss), exc_protection, task.index());
    const tss_view tss(task.desc);
    require(tss.is_complete(), exc_invalid_tss, task.index());
    require(task.desc.present, exc_not_present, task.index());
    // Read before the busy bit is set, so that a page fault here leaves the descriptor untouched.
    const uint16_t iomap_offset = tss.iomap_offset();
    set_task_busy(selector, task.desc, true);
    set_task_register(task, iomap_offset);
}

far_pointer get_stack_pointer_from_tss(unsigned level) {
    const tss_view tss = running_tss("get_stack_pointer_from_tss");
    // Each level has two items, the pointer and then SS. Level 1 in a wide TSS uses items 3 and 4,
    // at offsets 12 and 16, so the limit must be at least 19.
    const unsigned item = tss.inner_stacks + 2 * level;
    require(tss.holds(item + 1), exc_invalid_tss, selector_index(ia32.tr));
    return {tss.value(item), tss.word(item + 1)};
}

uint16_t get_backlink_selector_from_tss() {
    const tss_view tss = running_tss("get_backlink_selector_from_tss");
    require(ia32.tr_cache.limit >= item_size(tss.wide), exc_invalid_tss, selector_index(ia32.tr));
    return tss.word(tss.back_link);
}

// `types` says whether the task must be available, for a new entry, or busy, for a return to a
// waiting caller. A TSS may be named only through the GDT, which is also the table set_task_busy
// writes to.
selector_record fetch_task(uint16_t selector, uint32_t types, exception_vector fault) {
    const selector_record task = selector_fetch_descriptor(selector);
    require(!task.in_ldt() && is_system(task.desc, types), fault, task.index());
    require(task.desc.present, exc_not_present, task.index());
    return task;
}

void task_switch(selector_record task, task_link link) {
    // The views copy base and limit, so `old_tss` still describes the old task after the task
    // register has been replaced.
    const tss_view old_tss(ia32.tr_cache), new_tss(task.desc);
    require(new_tss.is_complete(), exc_invalid_tss, task.index());
    old_tss.require_writable_pages();
    new_tss.require_writable_pages();
    task_image image = read_task(new_tss);

    // A task left by CALL stays busy, as it waits for a return; JMP and IRET free the one they
    // leave.
    if (link != task_link::call) set_task_busy(ia32.tr, ia32.tr_cache, false);
    // A task that ends by IRET is saved without NT, so it does not count as nested when it is next
    // started.
    save_running_task(old_tss, eflags_image() & ~bits_if(link == task_link::iret, flag_nt));
    if (link == task_link::call) {
        // The back link and NT together are what lead a later IRET back to this task.
        new_tss.set_word(new_tss.back_link, ia32.tr);
        image.eflags |= flag_nt;
    }
    if (link != task_link::iret) {
        set_task_busy(task.selector, task.desc, true);
    } else if (!(read_descriptor_high(task.desc_addr) & type_in_high_dword(type_busy))) {
        ia32_panic("task_switch: new task is not busy");
    }

    ia32.cr[0] |= cr0_ts;
    set_task_register(task, image.iomap_offset);
    // The new TSS has already been read through the old page tables. The switch comes before
    // start_task, whose LDT and segment loads must go through the new ones.
    if (new_tss.wide && ia32.pg) set_cr3(image.cr3);
    start_task(image);
}

void check_io_bitmap(uint16_t port, unsigned width) {
    // One bit for each byte of the access, and a set bit forbids it. A word at port 0x3FF gives 3
    // << 7 = 0x180: bit 7 of byte 127 is tested, then, after the shift, bit 0 of byte 128.
    uint32_t wanted = (bit(width) - 1) << port % 8;
    for (unsigned index = port / 8; wanted != 0; ++index, wanted >>= 8) {
        require(index < ia32.iomap_limit, exc_protection);
        require(!(linear_read<uint8_t>(ia32.iomap_base + index) & wanted), exc_protection);
    }
}

}  // namespace ia32_core
