/*
 * Keeps the state of one debug view: its mode, its place in memory, its scroll position and its
 * lock. Rows, scroll steps and copy sizes come from one table indexed by the mode. Reads go to the
 * live machine through read_live until a locked view has a frozen copy, and from then on to that
 * copy. The copy is not made when the lock is set but by the next keep_copy_if_locked, so that has
 * to run before a locked view is read.
 */
#include "frontend/debug/logic/view_model.h"

#include <new>

#include "audio/boards/opn_shadow.h"
#include "audio/chips/ssg.h"
#include "cpu/cpu.h"

namespace {

constexpr uint32_t segment_size = 64 * kilobyte;
constexpr uint32_t last_segment = 0xFFFF;

struct mode_traits {
    uint32_t rows;
    uint32_t scroll_unit;  // rows to a step of the scroll bar, whose positions have 16 bits
    uint32_t copy_size;
};

// The entries must stand in the order of `view_mode`, whose number is the index.
const mode_traits& traits_of(view_mode mode) {
    static constexpr mode_traits traits[] = {
        {4, 1, sizeof(cpu_state)},
        {segment_size / dump_row_bytes, 1, segment_size},
        {debug_memory_end / dump_row_bytes, 2, debug_memory_end},
        {256, 1, segment_size},
        {48, 1, sizeof(opn_shadow.banks)},
    };
    return traits[static_cast<size_t>(mode)];
}

// The PSGs keep their own registers, which belong at the start of each chip's first bank.
auto sound_registers_now() {
    auto banks = opn_shadow.banks;
    for (const unsigned chip : {0, 1}) std::ranges::copy(ssg_chips[chip].registers, banks[2 * chip].begin());
    return banks;
}

byte_view copy_out(byte_view record, uint32_t offset, byte_span buffer) {
    const byte_view part = clipped(record, offset, buffer.size());
    std::ranges::copy(part, buffer.begin());
    return buffer.first(part.size());
}

}  // namespace

// ---- What is looked at

uint32_t debug_view::row_count() const {
    return traits_of(mode_).rows;
}

bool debug_view::shows_a_segment() const {
    return mode_ == view_mode::segment_dump || mode_ == view_mode::unassemble;
}

// Row 0 then stands for the instruction at CS:IP, so any scrolling is undone.
void debug_view::point_at_next_instruction() {
    segment_ = guest::cs;
    start_offset_ = guest::ip;
    first_row_ = 0;
}

// Carries the place over between modes that show memory. A row of main memory has the number of a
// segment, up to FFFFh; rows beyond that become an offset. Row 10005h gives segment FFFFh and 6
// rows, so with rows of 16 bytes the offset is 60h, which is the same address. Coming from
// registers or sound there is no place to keep, and unassembling starts at the next instruction.
void debug_view::set_mode(view_mode mode) {
    if (mode == mode_) return;
    const bool had_a_place = shows_a_segment() || mode_ == view_mode::main_memory;
    uint32_t rows_into_segment = first_row_;
    if (mode_ == view_mode::main_memory) {
        segment_ = std::min(first_row_, last_segment);
        rows_into_segment -= segment_;
    }
    if (!had_a_place) segment_ = 0;

    mode_ = mode;
    start_offset_ = rows_into_segment * dump_row_bytes;
    first_row_ = mode == view_mode::main_memory ? segment_ : 0;
    if (mode == view_mode::unassemble && !had_a_place) point_at_next_instruction();
    pages_ = debug_pages_now();
}

void debug_view::go_to_segment(uint16_t segment) {
    // Main memory has one row to a segment number, so the segment is the row.
    if (mode_ == view_mode::main_memory) first_row_ = segment;
    if (shows_a_segment()) segment_ = segment;
}

// Either way the old copy goes, so that a later lock freezes the state of its own time.
void debug_view::toggle_lock() {
    locked_ = !locked_;
    copy_.reset();
}

void debug_view::follow_machine() {
    if (mode_ == view_mode::unassemble) point_at_next_instruction();
    pages_ = debug_pages_now();
}

// ---- Scrolling

uint32_t debug_view::last_first_row() const {
    // Zero when all rows fit on a page; the minimum keeps a larger page from wrapping the
    // difference.
    return row_count() - std::min(rows_per_page_, row_count());
}

void debug_view::set_rows_per_page(uint32_t rows) {
    rows_per_page_ = rows;
    if (last_first_row() == 0) first_row_ = 0;  // the scroll bar goes, and with it the way back up
}

void debug_view::scroll(scroll_request request) {
    const bool by_page = request == scroll_request::page_up || request == scroll_request::page_down;
    const uint32_t distance = by_page ? rows_per_page_ : 1;
    if (request == scroll_request::line_up || request == scroll_request::page_up) {
        first_row_ -= std::min(distance, first_row_);
    } else if (first_row_ < last_first_row()) {
        first_row_ = std::min(first_row_ + distance, last_first_row());
    }
}

void debug_view::drag_thumb(uint16_t position) {
    // In main memory the highest step, 34815, gives row 69630, the last one.
    first_row_ = std::min(position * traits_of(mode_).scroll_unit, row_count() - 1);
}

scroll_bar_state debug_view::scroll_bar() const {
    const auto steps = [&](uint32_t rows) { return static_cast<int>(rows / traits_of(mode_).scroll_unit); };
    return {.last = steps(row_count() - 1), .page = steps(rows_per_page_), .position = steps(first_row_)};
}

// ---- Reading

void debug_view::keep_copy_if_locked() {
    if (!locked_) return;
    // The dump and the unassembled view of a segment share one copy, so switching between them
    // shows the same frozen bytes.
    const view_mode subject = shows_a_segment() ? view_mode::segment_dump : mode_;
    const uint16_t segment = shows_a_segment() ? segment_ : 0;
    if (copy_ && copy_->mode == subject && copy_->segment == segment) return;
    try {
        copy_ = frozen_copy{subject, segment, byte_vector(traits_of(mode_).copy_size)};
        read_live(0, copy_->bytes);
    } catch (const std::bad_alloc&) {
        // Without memory for a copy the view goes back to live instead of failing.
        toggle_lock();
    }
}

byte_view debug_view::read_live(uint32_t offset, byte_span buffer) const {
    if (mode_ == view_mode::registers) return copy_out(bytes_of(cpu_state), offset, buffer);
    // The temporary lasts until the statement ends, and what is returned is a part of `buffer`,
    // not of it.
    if (mode_ == view_mode::sound_registers) return copy_out(bytes_of(sound_registers_now()), offset, buffer);
    return debug_memory_read(pages_, (shows_a_segment() ? segment_ * dump_row_bytes : 0) + offset, buffer);
}

byte_view debug_view::read(uint32_t offset, byte_span buffer) const {
    if (!copy_) return read_live(offset, buffer);
    // A copy fills the whole buffer by wrapping at its end: 4 bytes from FFFEh of a segment come
    // from FFFEh, FFFFh, 0 and 1.
    for (uint8_t& byte : buffer) byte = copy_->bytes[offset++ % copy_->bytes.size()];
    return buffer;
}
