/*
 * Reads recorded instructions from a compressed text file and decodes what the tests ask about
 * them. for_each_recorded_case takes line after line through read_line and parse_case and hands
 * each case to the visitor before it reads the next. The recorded_case methods then work from the
 * bytes and the states before and after; prefixes finds where the opcode stands, and the operand
 * methods build on each other. A line with the wrong number of fields and a read error both throw,
 * while a file that does not open gives false.
 */
#include "tests/vectors/recording.h"

#include <zlib.h>

#include <memory>
#include <stdexcept>

#include "support/bits.h"
#include "support/strings.h"

namespace {

// The parts are views into text and last only as long as it does. Empty parts are kept, so n
// separators always give n + 1 parts.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1))
        parts.push_back(text.substr(0, end));
    parts.push_back(text);
    return parts;
}

byte_vector parse_bytes(std::string_view digits) {
    byte_vector bytes;
    for (size_t at = 0; at < digits.size(); at += 2) bytes.push_back(str_parse_hex(digits.substr(at, 2)));
    return bytes;
}

// AX BX CX DX CS SS DS ES SP BP SI DI IP FLAGS, and runs of "address:bytes".
recorded_state parse_state(std::string_view registers, std::string_view memory) {
    const auto words = split(registers, ' ');
    // at() throws if the field has too few words, so a short line is not read past its end.
    const auto word = [&](size_t index) -> uint16_t { return str_parse_hex(words.at(index)); };
    // The words are put into the order in which the processor numbers its registers, AX CX DX BX
    // SP BP SI DI and ES CS SS DS, so that fields of an instruction can index them directly.
    recorded_state state{.reg = {word(0), word(2), word(3), word(1), word(8), word(9), word(10), word(11)},
                         .sreg = {word(7), word(4), word(5), word(6)},
                         .ip = word(12),
                         .flags = word(13),
                         .memory = {}};
    if (memory == "-") return state;
    for (const std::string_view run : split(memory, ' ')) {
        // The parser stops at the colon, so the whole run can be passed. "400:9C20" puts 9Ch at
        // 400h and 20h at 401h.
        uint32_t address = str_parse_hex(run);
        for (const uint8_t byte : parse_bytes(split(run, ':').at(1))) state.memory[address++] = byte;
    }
    return state;
}

std::optional<recorded_interrupt> parse_interrupt(std::string_view field) {
    if (field == "-") return {};
    return recorded_interrupt{low_byte(str_parse_hex(field)), str_parse_hex(split(field, '@').at(1))};
}

recorded_case parse_case(std::string_view line) {
    const auto fields = split(line, '\t');
    // Four digits are two bytes. The last is dropped below, and at least one has to remain,
    // because prefixes() steps back from the end of bytes.
    if (fields.size() != 9 || fields[1].size() < 4)
        throw std::runtime_error("not a case: " + std::string(line));
    recorded_case result{.form = std::string(fields[0]),
                         .text = std::string(fields[8]),
                         .bytes = parse_bytes(fields[1]),
                         .flag_mask = static_cast<uint16_t>(str_parse_hex(fields[2])),
                         .interrupt = parse_interrupt(fields[3]),
                         .before = parse_state(fields[4], fields[5]),
                         .after = parse_state(fields[6], fields[7])};
    result.bytes.pop_back();
    result.before.flags &= 0x0FFF;  // real mode cannot set the rest
    return result;
}

bool read_line(gzFile file, std::string& line) {
    line.clear();
    // gzgets returns at most 4095 characters, so a longer line comes in pieces; only a piece that
    // ends in a newline completes it.
    for (char piece[4096]; gzgets(file, piece, sizeof(piece));) {
        line += piece;
        if (line.ends_with('\n')) {
            line.pop_back();
            return true;
        }
    }
    // gzgets returns null both at the end and on an error, and only gzerror tells them apart. A
    // last line without a newline is still delivered.
    int error;
    const char* const message = gzerror(file, &error);
    if (error != Z_OK) throw std::runtime_error(message);
    return !line.empty();
}

bool contains(byte_view bytes, uint8_t byte) {
    return std::ranges::find(bytes, byte) != bytes.end();
}

bool is_prefix(uint8_t byte) {
    constexpr uint8_t prefixes[] = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3};
    return contains(prefixes, byte);
}

}  // namespace

byte_view recorded_case::prefixes() const {
    // The search ends before the last byte, so even if all the bytes had prefix values, one would
    // be left as the opcode.
    return {bytes.begin(), std::find_if_not(bytes.begin(), bytes.end() - 1, is_prefix)};
}

bool recorded_case::is_opcode(std::initializer_list<uint8_t> opcodes) const {
    return contains(opcodes, opcode());
}

// Means something only for a memory operand. The sum is cut to 16 bits on return, so BX = FFFFh
// and SI = 2 give offset 1.
uint16_t recorded_case::operand_offset() const {
    const unsigned mod = byte_after_opcode() >> 6;
    const unsigned rm = byte_after_opcode() & 7;
    const auto word = [&] { return make_word(byte_after_opcode(1), byte_after_opcode(2)); };
    // In this one form there is no base register, only a 16-bit address.
    if (mod == 0 && rm == 6) return word();

    const auto [ax, cx, dx, bx, sp, bp, si, di] = before.reg;
    const int sums[] = {bx + si, bx + di, bp + si, bp + di, si, di, bp, bx};
    // Only mod 2 should bring a word behind ModRM; with mod 1 it is a signed byte, so FEh means
    // -2. The word is read only when it is needed, as a shorter instruction does not have it.
    return sums[rm] + (mod == 0 ? 0 : mod == 1 ? static_cast<int8_t>(byte_after_opcode(1)) : word());
}

unsigned recorded_case::operand_segment() const {
    const unsigned rm = byte_after_opcode() & 7;
    // rm 6 means BP only when mod is not 0, that is from 40h on; with mod 0 it is the bare
    // address, which goes through DS.
    const bool uses_bp = rm == 2 || rm == 3 || (rm == 6 && byte_after_opcode() >= 0x40);
    return segment_or(uses_bp ? seg_ss : seg_ds);
}

uint32_t recorded_case::operand_address() const {
    return before.sreg[operand_segment()] * 16 + operand_offset();
}

unsigned recorded_case::segment_or(unsigned usual) const {
    unsigned segment = usual;
    for (const uint8_t prefix : prefixes()) {
        // The segment prefixes are the ones below 40h, and bits 3 and 4 hold the register: 26h
        // gives 0 for ES, 36h gives 2 for SS. The last one wins.
        if (prefix < 0x40) segment = bit_field(prefix, 3, 2);
    }
    return segment;
}

bool recorded_case::faulted(uint8_t vector) const {
    // INT with this very number asked for the interrupt, so that is no fault.
    return interrupt && interrupt->vector == vector && !(opcode() == 0xCD && byte_after_opcode() == vector);
}

uint16_t recorded_case::loaded_flags() const {
    constexpr uint8_t popf = 0x9D, sahf = 0x9E, iret = 0xCF;
    if (opcode() == sahf) return high_byte(before.reg[reg_ax]);
    if (!is_opcode({popf, iret}) || interrupt) return 0;
    // IRET finds FLAGS above IP and CS, four bytes up; POPF finds them on top. An instruction that
    // was interrupted has loaded none.
    const uint32_t address = before.stack_address(opcode() == iret ? 4 : 0);
    return make_word(before.memory.at(address), before.memory.at(address + 1));
}

bool recorded_case::wrote(uint32_t address, uint32_t length) const {
    // Both searches find the same entry exactly when no address from address up to address +
    // length was recorded. With 100h and 104h in the map, three bytes from 101h count as not
    // written.
    return after.memory.lower_bound(address) != after.memory.lower_bound(address + length);
}

// The instruction wrote over itself, or memory does not hold the HLT at which the processor stopped.
bool recorded_case::ran_stale_bytes() const {
    // IP already stands behind the HLT. The cast wraps an IP of 0 to FFFFh, within the segment.
    const uint32_t stop = after.sreg[seg_cs] * 16 + static_cast<uint16_t>(after.ip - 1);
    // The state after holds a byte only if it was written, so an untouched one has to come from
    // the state before.
    const auto& memory = wrote(stop, 1) ? after.memory : before.memory;
    return wrote(before.sreg[seg_cs] * 16 + before.ip, bytes.size()) || !memory.contains(stop) ||
           memory.at(stop) != 0xF4;
}

// The chip completed an IDIV whose quotient does not fit.
bool recorded_case::missed_divide_overflow() const {
    if (!is_opcode({0xF6, 0xF7}) || reg_field() != 7 || interrupt) return false;
    const unsigned rm = byte_after_opcode() & 7;
    const auto byte = [&](unsigned index) { return before.memory.at(operand_address() + index); };
    const uint16_t ax = before.reg[reg_ax];
    int64_t dividend, divisor, limit;
    if (opcode() == 0xF6) {
        dividend = static_cast<int16_t>(ax);
        // Byte registers 0 to 3 are the low halves and 4 to 7 the high ones: rm 5 is the high half
        // of register 1, CH.
        divisor = static_cast<int8_t>(has_register_operand() ? byte_at(before.reg[rm % 4], rm / 4) : byte(0));
        limit = 0x80;
    } else {
        dividend = static_cast<int32_t>(make_dword(ax, before.reg[reg_dx]));
        divisor = static_cast<int16_t>(has_register_operand() ? before.reg[rm] : make_word(byte(0), byte(1)));
        limit = 0x8000;
    }
    // The range is lopsided: a quotient of -80h fits a byte, 80h does not. With 64 bits even
    // 80000000h / -1 can be computed here, and a divisor of 0 is ruled out before the division.
    return divisor != 0 && (dividend / divisor < -limit || dividend / divisor >= limit);
}

bool for_each_recorded_case(const std::string& path, const std::function<void(const recorded_case&)>& visit) {
    // The pointer closes the file also when the parser or the visitor throws.
    const std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file) return false;
    for (std::string line; read_line(file.get(), line);) {
        // The case lives only during the call, so a visitor has to copy what it wants to keep.
        if (!line.empty()) visit(parse_case(line));
    }
    return true;
}
