/*
 * Turns the visible part of a debug view into lines of text. debug_view_rows first lets a locked
 * view settle its copy, then works out the range of rows and passes each row number to the
 * formatter for the mode; a listing takes the whole range at once. The formatters get their bytes
 * through view.read, so the same code shows live data and a frozen copy. Outside the listing, a
 * row can be made from its number alone, whatever rows come before it.
 */
#include "frontend/debug/logic/view_text.h"

#include <array>

#include "cpu/cpu.h"
#include "frontend/debug/logic/x86_decode.h"
#include "machine/system/debug_dump.h"
#include "support/strings.h"

namespace {

using row_bytes = std::array<uint8_t, dump_row_bytes>;

// ---- Processor registers

std::string flags_text(uint32_t flags, bool overflow) {
    // The processor record holds overflow apart from the flags word, so the bit in that word is
    // replaced by `overflow` and a stale one does not reach the text.
    return debug_flags_text((flags & ~flag_of) | bits_if(overflow, flag_of));
}

// The type of cpu_state decides which register_rows is called; the other has no caller, hence the
// attribute. Both have to return the same number of rows, because register_row indexes the result
// by row number.
[[maybe_unused]] std::array<std::string, 4> register_rows(const ia32_state& cpu) {
    const auto reg = [&](register_index index) { return cpu.reg[index].dword; };
    const auto& sreg = cpu.sreg;
    return {
        str_format("EAX=%.8x EBX=%.8x ECX=%.8x EDX=%.8x", reg(reg_ax), reg(reg_bx), reg(reg_cx), reg(reg_dx)),
        str_format("ESP=%.8x EBP=%.8x ESI=%.8x EDI=%.8x", reg(reg_sp), reg(reg_bp), reg(reg_si), reg(reg_di)),
        str_format("CS=%.4x DS=%.4x ES=%.4x FS=%.4x GS=%.4x SS=%.4x", sreg[seg_cs], sreg[seg_ds],
                   sreg[seg_es], sreg[seg_fs], sreg[seg_gs], sreg[seg_ss]),
        str_format("EIP=%.8x   ", cpu.eip) + flags_text(cpu.eflags, cpu.of_flag),
    };
}

[[maybe_unused]] std::array<std::string, 4> register_rows(const i286_state& cpu) {
    const auto reg = [&](register_index index) { return cpu.reg[index].word; };
    const auto& sreg = cpu.sreg;
    return {
        str_format("AX=%.4x  BX=%.4x  CX=%.4x  DX=%.4x", reg(reg_ax), reg(reg_bx), reg(reg_cx), reg(reg_dx)),
        str_format("SP=%.4x  BP=%.4x  SI=%.4x  DI=%.4x", reg(reg_sp), reg(reg_bp), reg(reg_si), reg(reg_di)),
        str_format("CS=%.4x  DS=%.4x  ES=%.4x  SS=%.4x", sreg[seg_cs], sreg[seg_ds], sreg[seg_es],
                   sreg[seg_ss]),
        str_format("IP=%.4x   ", cpu.ip) + flags_text(cpu.flags, cpu.of_value),
    };
}

std::string register_row(const debug_view& view, uint32_t row) {
    // Has the type of the machine's own record, less const and reference, so that the view can
    // fill it byte by byte, from a frozen record as well as from the live one.
    std::remove_cvref_t<decltype(cpu_state)> cpu{};
    view.read(0, bytes_of(cpu));
    return register_rows(cpu)[row];
}

// ---- Dumps

constexpr uint16_t all_columns = 0xFFFF;

// Each byte comes with a blank before it.
std::string hex_columns(const debug_view& view, uint32_t offset, uint16_t columns = all_columns) {
    // Zeroed because a read may fill less than a row; the columns it leaves out then show as 00.
    row_bytes bytes{};
    view.read(offset, bytes);
    std::string text;
    // The shift ends the loop behind the highest column in use: 0x0077 gives seven columns, and
    // column 3 becomes three blanks, as wide as a printed byte, so that the others stay aligned.
    for (unsigned column = 0; columns >> column; ++column)
        text += bit_is_set(columns, column) ? str_format(" %02x", bytes[column]) : "   ";
    return text;
}

std::string segment_row(const debug_view& view, uint32_t row) {
    const uint32_t offset = row * dump_row_bytes;
    return str_format("%04x:%04x", view.segment(), offset) + hex_columns(view, offset);
}

std::string memory_row(const debug_view& view, uint32_t row) {
    const uint32_t address = row * dump_row_bytes;
    return str_format("%08x ", address) + hex_columns(view, address);
}

// ---- Sound registers

// A title, or the registers that exist among the sixteen at an address.
struct sound_row_layout {
    const char* title = "";
    uint16_t address = 0;
    // Zero marks a title row; a title may be blank, to set two groups apart.
    uint16_t columns = 0;
};

std::vector<sound_row_layout> make_sound_layout() {
    constexpr uint16_t rhythm = 0x3F07, timers_and_keys = 0x07E6, adpcm_flags = 0x0001;
    constexpr uint16_t operators = 0x7777, channels = 0x0077;  // three channels in each four registers

    std::vector<sound_row_layout> rows;
    const auto title = [&](const char* text) { rows.push_back({text}); };
    const auto registers = [&](uint16_t address, uint16_t columns) {
        rows.push_back({"", address, columns});
    };
    // One bank takes nine rows: eight from 0x30 to 0xA0, then a shorter one at 0xB0.
    const auto fm_registers = [&](uint16_t bank) {
        for (uint16_t address = 0x30; address < 0xB0; address += dump_row_bytes)
            registers(bank + address, operators);
        registers(bank + 0xB0, channels);
    };

    title("Sound-Board I");
    registers(0x000, all_columns);
    registers(0x010, rhythm);
    registers(0x020, timers_and_keys);
    fm_registers(0x000);
    title("");
    registers(0x100, all_columns);
    registers(0x110, adpcm_flags);
    fm_registers(0x100);
    title("");

    title("Sound-Board II");
    registers(0x200, all_columns);
    registers(0x220, timers_and_keys);
    fm_registers(0x200);
    title("");
    fm_registers(0x300);
    return rows;
}

std::string sound_row(const debug_view& view, uint32_t row) {
    constexpr uint16_t chip_registers = 0x200;
    // Built once, on the first call. The view's row count has to agree with its length, since at()
    // throws for a row beyond the end.
    static const std::vector<sound_row_layout> layout = make_sound_layout();
    const auto& [title, address, columns] = layout.at(row);
    if (!columns) return title;
    // The label starts again at 0000 for the second board, while the read uses the full address:
    // the row at 0x230 is labelled 0030.
    return str_format("%04x ", address % chip_registers) + hex_columns(view, address, columns);
}

// ---- The listing

// Where a row starts is known only by decoding all those above it.
std::vector<std::string> listing_rows(const debug_view& view, uint32_t end_row) {
    std::vector<std::string> rows;
    uint16_t offset = view.start_offset();
    for (uint32_t row = 0; row < end_row; ++row) {
        row_bytes buffer;
        const auto [mnemonic, operands, length] = x86_decode(view.read(offset, buffer), false, offset);
        // The bytes ended inside an instruction, so the start of the next row is unknown and the
        // listing stops short.
        if (length == 0) break;
        if (row >= view.first_row()) {
            rows.push_back(str_format("%04x:%04x  ", view.segment(), offset) +
                           (operands.empty() ? mnemonic : str_format("%-6s ", mnemonic.c_str()) + operands));
        }
        // The offset has 16 bits, so a listing that passes FFFF goes on at 0000 in the same
        // segment.
        offset += length;
    }
    return rows;
}

std::string row_text(const debug_view& view, uint32_t row) {
    switch (view.mode()) {
    case view_mode::registers: return register_row(view, row);
    case view_mode::segment_dump: return segment_row(view, row);
    case view_mode::main_memory: return memory_row(view, row);
    default: return sound_row(view, row);
    }
}

}  // namespace

std::vector<std::string> debug_view_rows(debug_view& view, uint32_t count) {
    // Has to precede the reads below, as it may take the copy they use or unlock the view; this is
    // why the view is not const.
    view.keep_copy_if_locked();
    const uint32_t end_row = std::min(view.first_row() + count, view.row_count());
    if (view.mode() == view_mode::unassemble) return listing_rows(view, end_row);

    std::vector<std::string> rows;
    for (uint32_t row = view.first_row(); row < end_row; ++row) rows.push_back(row_text(view, row));
    return rows;
}
