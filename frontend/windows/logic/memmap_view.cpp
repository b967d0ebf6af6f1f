/*
 * Sorts the 4096 pages of the first 16 MB into classes and paints each as a small cell. Without
 * paging, the classes follow from the processor's mode and the memory size; with it, they come
 * from walking the guest's page tables in physical memory. memmap_view_draw records the addressing
 * it has shown in drawn_addressing, and memmap_view_is_stale compares that with the present one.
 */
#include "frontend/windows/logic/memmap_view.h"

#include <algorithm>

#include "cpu/cpu.h"
#include "machine/core/linear.h"
#include "machine/core/memory.h"
#include "machine/core/settings.h"
#include "support/strings.h"

namespace {

constexpr uint32_t shown_memory = 16 * megabyte;
// 16 MB less 384 KB, which is FA0000h.
constexpr uint32_t rom_mirror = shown_memory - (mem::extended - mem::text_codes);

// The order matters: the values index class_colours, and mark_mapped_pages relies on accessed
// being above mapped.
enum page_class : uint8_t { unreachable, conventional, extended, mapped, accessed };
constexpr std::array<uint32_t, 5> class_colours{0x333333, 0xFFAA00, 0xFF0000, 0x118811, 0x00FF00};
constexpr uint32_t background_colour = 0x000000;
constexpr uint32_t label_colour = 0xFFFFFF;

using page_map = std::array<page_class, shown_memory / page_size>;

enum processor_mode : uint8_t { real_mode, protected_mode, virtual_8086_mode };
constexpr std::string_view mode_names[] = {"Real Mode", "Protected Mode", "Virutal86"};

struct addressing {
    processor_mode mode = real_mode;
    std::optional<uint32_t> page_directory;  // while paging is on

    bool operator==(const addressing&) const = default;
};
addressing drawn_addressing;

addressing present_addressing() {
    addressing now;
    if constexpr (is_pc9821) {
        // Virtual 8086 mode runs with pe set as well, so vm86 is tested first.
        now.mode = ia32.vm86 ? virtual_8086_mode : ia32.pe ? protected_mode : real_mode;
        if (ia32.pg) now.page_directory = ia32.page_dir_base;
    }
    return now;
}

// ---- Page tables

constexpr unsigned table_entries = 1024;

void for_each_present_entry(uint32_t table, auto visit) {
    for (unsigned i = 0; i < table_entries; ++i) {
        if (const uint32_t entry = phys_read32(table + i * sizeof(uint32_t)); entry & page_entry::present)
            visit(entry);
    }
}

void mark_mapped_pages(page_map& pages, uint32_t directory) {
    // Systems point whole ranges of the directory at one table, which is then walked only once.
    std::array<uint32_t, table_entries> tables;
    auto end = tables.begin();
    for_each_present_entry(directory, [&](uint32_t entry) {
        // Only the frame address is compared, since entries that share a table may differ in their
        // flags.
        const auto same =
            std::find_if(tables.begin(), end, [&](uint32_t t) { return !((t ^ entry) & page_entry::frame); });
        // The entry that is kept collects the accessed bit from all that share its table.
        if (same == end) *end++ = entry;
        *same |= entry & page_entry::accessed;
    });

    for (const uint32_t table : std::span(tables.begin(), end)) {
        for_each_present_entry(table & page_entry::frame, [&](uint32_t entry) {
            // An entry holds a physical address above 12 bits of flags: 00123067h stands for page
            // 123h, with its accessed bit set. The flags cannot carry an entry across the 16 MB
            // limit.
            if (entry >= shown_memory) return;
            page_class& page = pages[entry / page_size];
            // Several entries may map one page; the highest class wins, in whatever order they
            // come.
            page = std::max(page, table & entry & page_entry::accessed ? accessed : mapped);
        });
    }
}

page_map classify_pages(const addressing& now) {
    page_map pages{};
    const auto mark = [&](uint32_t start, uint32_t length, page_class kind) {
        std::ranges::fill(clipped(std::span<page_class>(pages), start / page_size, length / page_size), kind);
    };
    if (now.page_directory) {
        mark_mapped_pages(pages, *now.page_directory);
    } else {
        mark(0, mem::extended, conventional);
        mark(rom_mirror, shown_memory - rom_mirror, conventional);
        // Marked last, so 15 MB of extended memory, which reaches up to 16 MB, covers the mirror.
        if (now.mode != real_mode) mark(mem::extended, pccore_config.extmem_mb * megabyte, extended);
    }
    return pages;
}

}  // namespace

bool memmap_view_is_stale() {
    const addressing now = present_addressing();
    return now.page_directory || now != drawn_addressing;
}

void memmap_view_draw(const pixel_buffer& buffer, const colour_converter& convert) {
    constexpr int label_width = 8;
    constexpr int line_cells = 128;
    constexpr extent cell{3, 6};  // with the gaps
    const auto top_of = [&](int page) { return page / line_cells * cell.y; };

    drawn_addressing = present_addressing();
    const page_map pages = classify_pages(drawn_addressing);
    auto colours = class_colours;
    std::ranges::transform(colours, colours.begin(), convert);

    pixel_fill_rect(buffer, rect_at({}, memmap_view_size), convert(background_colour));
    for (int page = 0; page < std::ssize(pages); ++page) {
        const point corner{label_width + page % line_cells * cell.x, top_of(page)};
        pixel_fill_rect(buffer, rect_at(corner, {cell.x - 1, cell.y - 1}), colours[pages[page]]);
    }
    const uint32_t ink = convert(label_colour);
    for (uint32_t address = 0; address < shown_memory; address += megabyte)
        pixel_draw_text(buffer, 0, top_of(address / page_size), str_format("%x", address / megabyte), ink);
    // The pages fill 32 lines of 6 pixels, so the mode's name stands at y = 192, in the last 8
    // pixels of the view.
    pixel_draw_text(buffer, 0, top_of(pages.size()), mode_names[drawn_addressing.mode], ink);
}
