/*
 * Decodes one instruction in a single pass over its bytes. The decoder's constructor takes off the
 * prefixes, looks up the form of the opcode behind them and settles the widths of code, addresses
 * and operands. decode() then skips the bytes already understood and builds the text, and the
 * operand functions read displacements and immediates from the shared reader as they come to them.
 * The order of those calls must therefore be the order of the bytes in the instruction.
 */
#include "frontend/debug/logic/x86_decode.h"

#include <algorithm>
#include <cstdlib>

#include "cpu/common.h"
#include "frontend/debug/logic/x86_forms.h"
#include "support/bits.h"
#include "support/strings.h"

namespace {

using kind = x86_operand::kind;

// The register tables are indexed by the number in the instruction, so their order is fixed by the
// encoding: number 4 is ah, sp or, with an e put before it, esp.
constexpr const char* byte_registers[] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
constexpr const char* word_registers[] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
// Eight names, so that whatever a three-bit field holds finds an entry.
constexpr const char* segment_registers[] = {"es", "cs", "ss", "ds", "fs", "gs", "hs", "is"};
constexpr const char* address_forms_16[] = {"bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bp", "bx"};

// ModRM and SIB bytes have the same three fields.
struct byte_fields {
    unsigned mod;  // SIB: scale
    unsigned reg;  // index
    unsigned rm;   // base

    explicit byte_fields(uint8_t byte)
        : mod(byte >> 6), reg(bit_field(byte, 3, 3)), rm(bit_field(byte, 0, 3)) {}
};
enum : unsigned { mod_no_displacement, mod_byte_displacement, mod_full_displacement, mod_register };
// With mod 0, rm 6 in 16-bit addressing and base 5 in 32-bit addressing stand for a bare
// displacement instead of bp or ebp. In 32-bit addressing rm 4 announces a SIB byte, where index 4
// means no index.
constexpr unsigned rm_direct_16 = 6;
constexpr unsigned rm_direct_32 = 5;
constexpr unsigned rm_sib = 4;
constexpr unsigned sib_no_index = 4;

// Of several segment prefixes the last one holds, and lock shares its slot with the repeats in the
// same way, but each byte counts in `length`. The size prefixes set a flag, so a second 66 does
// not undo the first.
struct prefixes {
    unsigned length = 0;
    bool other_operand_size = false;
    bool other_address_size = false;
    std::string_view repeat;  // or "lock"
    std::string segment;      // "es:"

    // False for a byte that is no prefix.
    bool add(uint8_t byte) {
        switch (byte) {
        case 0x26: segment = "es:"; break;
        case 0x2E: segment = "cs:"; break;
        case 0x36: segment = "ss:"; break;
        case 0x3E: segment = "ds:"; break;
        case 0x64: segment = "fs:"; break;
        case 0x65: segment = "gs:"; break;
        case 0x66: other_operand_size = true; break;
        case 0x67: other_address_size = true; break;
        case 0xF0: repeat = "lock"; break;
        case 0xF2: repeat = "repne"; break;
        case 0xF3: repeat = "repe"; break;
        default: return false;
        }
        ++length;
        return true;
    }
};

prefixes read_prefixes(byte_view bytes) {
    prefixes found;
    // The size is tested first, so input made of prefixes alone ends the loop with nothing left
    // for the opcode.
    while (found.length < bytes.size() && found.add(bytes[found.length])) {
    }
    return found;
}

std::string hex(uint32_t value, unsigned bits) {
    // The shift binds tighter than &, so the mask keeps the low `bits` bits: 0xFFFFFFFE at 8 gives
    // fe. A width of 0 is not allowed, as shifting by 32 is undefined.
    return str_format("%0*x", static_cast<int>(bits / 4), value & UINT32_MAX >> (32 - bits));
}

std::string register_name(unsigned index, unsigned bits) {
    if (bits == 8) return byte_registers[index];
    return std::string(bits == 32 ? "e" : "") + word_registers[index];
}

std::string_view size_name(unsigned bits) {
    return bits == 8 ? "byte" : bits == 16 ? "word" : "dword";
}

// The fields are initialised in the order of their declaration and build on one another: the
// prefixes give the start of the opcode, the form gives the last byte and the byte width.
// Reordering them would use values not yet set. Decoding uses up the reader, so an object serves
// for one instruction.
class decoder {
public:
    decoder(byte_view bytes, bool default_32, uint32_t address)
        : reader_(bytes),
          end_address_(address + bytes.size()),
          prefixes_(read_prefixes(bytes)),
          form_(x86_find_form(bytes.subspan(prefixes_.length))),
          fields_(form_.last_byte),
          code_bits_(default_32 ? 32 : 16),
          address_bits_(default_32 != prefixes_.other_address_size ? 32 : 16),
          operand_bits_(form_.on_bytes                               ? 8
                        : default_32 != prefixes_.other_operand_size ? 32
                                                                     : 16) {}

    x86_instruction decode() {
        const size_t available = reader_.left();
        // Leaves the reader at the first byte behind the opcode and ModRM byte. For b8 34 12 it
        // takes one byte, the immediate takes two, and the length comes to 3.
        reader_.take(prefixes_.length + form_.length);
        x86_instruction result = form_.operands[0].is == kind::string
                                     ? string_instruction()
                                     : x86_instruction{mnemonic(), operands()};
        result.length = available - reader_.left();
        // Running out of bytes is checked once, here, and whatever text was made by then is
        // dropped.
        return reader_.ok() ? result : x86_instruction{};
    }

private:
    std::string mnemonic() const {
        const std::string_view names = form_.mnemonic;
        const size_t slash = names.find('/');
        // jcxz/jecxz goes by the width of the counter, which follows the address size; the other
        // double names follow the operand size.
        const unsigned bits = form_.operands[0].is == kind::counter_target ? address_bits_ : operand_bits_;
        return std::string(slash != names.npos && bits == 32 ? names.substr(slash + 1)
                                                             : names.substr(0, slash));
    }

    // Behind a repeat prefix the instruction takes the place of the operands: "repe" "movsb cs:".
    x86_instruction string_instruction() const {
        // The first letter of byte, word or dword completes the name: movs becomes movsb, movsw or
        // movsd.
        const std::string name = std::string(form_.mnemonic) + size_name(operand_bits_).front();
        const std::string segment = prefixes_.segment.empty() ? "" : ' ' + prefixes_.segment;
        if (prefixes_.repeat.empty()) return {name, segment};
        return {std::string(prefixes_.repeat), name + segment};
    }

    std::string operands() {
        std::string text;
        // Operands are read as they are printed, which works because the map lists memory before
        // an immediate: the displacement comes first in the code too.
        for (const x86_operand& each : form_.operands) {
            if (each.is == kind::none) break;
            if (!text.empty()) text += ", ";
            text += operand(each);
        }
        return text;
    }

    std::string operand(const x86_operand& wanted) {
        // A width given in the map overrides that of the instruction, as for the byte source of
        // movzx.
        const unsigned bits = wanted.bits ? wanted.bits : operand_bits_;
        const std::string text(wanted.text);
        switch (wanted.is) {
        case kind::rm: return register_or_memory(bits, text);
        case kind::sized_rm: return register_or_memory(bits, std::string(size_name(bits)) + " ptr ");
        case kind::reg: return register_name(fields_.reg, bits);
        case kind::low_reg: return register_name(fields_.rm, bits);
        case kind::accumulator: return register_name(reg_ax, bits);
        case kind::segment_reg: return segment_registers[fields_.reg];
        case kind::system_reg: return text + std::to_string(fields_.reg);
        case kind::stack_reg: return str_format("st(%u)", fields_.rm);
        case kind::immediate: return number(bits);
        case kind::signed_byte: return signed_byte();
        case kind::number_base: return number_base();
        case kind::direct_address: return in_brackets(number(address_bits_));
        case kind::short_target:
        case kind::counter_target: return jump_target(reader_.read<int8_t>(), code_bits_);
        case kind::near_target: return jump_target(read(bits), bits);
        case kind::far_target: return far_pointer();
        case kind::implied_address: return prefixes_.segment;
        default: return text;
        }
    }

    // ---- Numbers

    uint32_t read(unsigned bits) {
        if (bits == 8) return reader_.read<uint8_t>();
        return bits == 16 ? reader_.read<uint16_t>() : reader_.read<uint32_t>();
    }

    std::string number(unsigned bits) { return hex(read(bits), bits); }

    std::string signed_byte() { return x86_format_signed(reader_.read<int8_t>(), 8); }

    std::string number_base() {
        const uint32_t base = read(8);
        return base == 10 ? "" : hex(base, 8);
    }

    std::string jump_target(uint32_t displacement, unsigned bits) const {
        // The end less what is left is the address behind the displacement, which the caller has
        // already read. For eb fe at 0100 that is 0102, and adding -2 gives 0100. The sum may
        // wrap; hex cuts it to `bits`.
        return hex(end_address_ - reader_.left() + displacement, bits);
    }

    std::string far_pointer() {
        // The offset comes first in the code but is printed last, so it is read in a statement of
        // its own: ea 00 01 00 20 gives 2000:0100.
        const std::string offset = number(operand_bits_);
        return number(16) + ':' + offset;
    }

    // ---- Memory

    std::string register_or_memory(unsigned bits, const std::string& before_memory) {
        if (fields_.mod == mod_register) return register_name(fields_.rm, bits);
        return before_memory + in_brackets(address_bits_ == 16 ? address_16() : address_32());
    }

    std::string in_brackets(const std::string& address) const {
        return prefixes_.segment + '[' + address + ']';
    }

    std::string address_16() {
        if (fields_.mod == mod_no_displacement && fields_.rm == rm_direct_16) return number(16);
        return address_forms_16[fields_.rm] + displacement();
    }

    std::string address_32() {
        if (fields_.rm != rm_sib) return based_address_32(fields_.rm);
        // The SIB byte has to be read before the displacement behind it. With ModRM 44, SIB 8b and
        // displacement 04 the address is ecx*4+ebx+04.
        const byte_fields sib(reader_.read<uint8_t>());
        const std::string scale = sib.mod ? str_format("*%u", bit(sib.mod)) : "";
        const std::string index = sib.reg == sib_no_index ? "" : register_name(sib.reg, 32) + scale + '+';
        return index + based_address_32(sib.rm);
    }

    std::string based_address_32(unsigned base) {
        // Tests the mod of the ModRM byte even when the base comes from a SIB byte, since a SIB
        // byte's own top bits are the scale.
        if (fields_.mod == mod_no_displacement && base == rm_direct_32) return number(32);
        return register_name(base, 32) + displacement();
    }

    std::string displacement() {
        if (fields_.mod == mod_no_displacement) return "";
        return fields_.mod == mod_byte_displacement ? signed_byte() : '+' + number(address_bits_);
    }

    byte_reader reader_;
    const uint32_t end_address_;  // of the bytes that were given
    const prefixes prefixes_;
    const x86_form form_;
    const byte_fields fields_;
    const unsigned code_bits_;
    const unsigned address_bits_;
    const unsigned operand_bits_;
};

}  // namespace

x86_instruction x86_decode(byte_view bytes, bool default_32, uint32_t address) {
    return decoder(bytes, default_32, address).decode();
}

std::string x86_format_signed(int32_t value, unsigned width) {
    // Widened to 64 bits first, because the magnitude of the lowest 32-bit value does not fit in
    // an int32_t.
    return (value < 0 ? '-' : '+') + hex(std::abs(int64_t{value}), width);
}
