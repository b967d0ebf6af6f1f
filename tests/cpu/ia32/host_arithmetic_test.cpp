// The same instruction bytes run on the core and on the host's own processor, and must agree in all that the
// architecture defines.
#include <sys/mman.h>

#include <random>

#include "tests/cpu/ia32/one_instruction.h"

namespace {

constexpr uint32_t status_flags = flag_cf | flag_pf | flag_af | flag_zf | flag_sf | flag_of;

// The machine code in host_routine relies on this layout: EAX, ECX and EDX at 0, 4 and 8, and the
// flags at 16 behind four bytes of padding. They take 64 bits because PUSHF and POPF move eight
// bytes in 64-bit mode.
struct registers {
    uint32_t eax, ecx, edx;
    uint64_t flags;
    bool operator==(const registers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const registers& r) {
    return out << std::hex << "eax=" << r.eax << " ecx=" << r.ecx << " edx=" << r.edx << " flags=" << r.flags;
}

// Wraps the instruction in code that is called like a function with one pointer in RDI. EAX, ECX
// and EDX need not be preserved for the caller, so the tested instruction may change these but no
// other register, and must leave the stack and RDI alone.
class host_routine {
public:
    explicit host_routine(byte_view instruction) {
        // With a `registers` at RDI: load EAX, ECX, EDX and the flags; afterwards store them and return.
        constexpr uint8_t before[] = {0x8B, 0x07, 0x8B, 0x4F, 0x04, 0x8B, 0x57, 0x08, 0xFF, 0x77, 0x10, 0x9D};
        constexpr uint8_t after[] = {0x9C, 0x8F, 0x47, 0x10, 0x89, 0x07, 0x89,
                                     0x4F, 0x04, 0x89, 0x57, 0x08, 0xC3};
        auto* at = static_cast<uint8_t*>(code_);
        for (const byte_view part : {byte_view(before), instruction, byte_view(after)})
            at = std::ranges::copy(part, at).out;
        mprotect(code_, size, PROT_READ | PROT_EXEC);
    }
    ~host_routine() { munmap(code_, size); }

    registers operator()(registers r) const {
        reinterpret_cast<void (*)(registers*)>(code_)(&r);
        return r;
    }

private:
    static constexpr size_t size = 4096;
    void* code_ = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
};

enum class kind { exact, logical, rotate, shift, multiply, divide, signed_divide, bit_test, bit_scan };

// The operands are EAX and EDX; ECX is the count, factor or divisor.
struct operation {
    byte_vector bytes;
    kind rule;
};

std::vector<operation> operations() {
    using enum kind;
    std::vector<operation> all{
        {{0x85, 0xD0}, logical},         // test
        {{0xFF, 0xC0}, exact},           // inc
        {{0xFF, 0xC8}, exact},           // dec
        {{0xF7, 0xD0}, exact},           // not
        {{0xF7, 0xD8}, exact},           // neg
        {{0xF7, 0xE1}, multiply},        // mul
        {{0xF7, 0xE9}, multiply},        // imul
        {{0xF7, 0xF1}, divide},          // div
        {{0xF7, 0xF9}, signed_divide},   // idiv
        {{0x0F, 0xAF, 0xC2}, multiply},  // imul eax, edx
        {{0x6B, 0xC2, 0x85}, multiply},  // imul eax, edx, -123
        {{0x0F, 0xA5, 0xD0}, shift},     // shld
        {{0x0F, 0xAD, 0xD0}, shift},     // shrd
        {{0x0F, 0xBC, 0xC2}, bit_scan},  // bsf
        {{0x0F, 0xBD, 0xC2}, bit_scan},  // bsr
        {{0x0F, 0xC1, 0xD0}, exact},     // xadd
        {{0x0F, 0xB1, 0xCA}, exact},     // cmpxchg edx, ecx
        {{0x0F, 0xB6, 0xC6}, exact},     // movzx eax, dh
        {{0x0F, 0xBF, 0xC2}, exact},     // movsx eax, dx
        {{0x98}, exact},                 // cwde
        {{0x99}, exact},                 // cdq
    };
    // Takes unsigned values because computed ones such as 8 * n + 1 would be a narrowing error in
    // a braced list of bytes.
    const auto add = [&](std::initializer_list<unsigned> bytes, kind rule) {
        all.push_back({byte_vector(bytes.begin(), bytes.end()), rule});
    };
    // One row of the opcode map per n: n = 5 gives 29 D0, SUB EAX,EDX. OR, AND and XOR are 1, 4
    // and 6, and leave AF undefined. The immediate 0x80 is sign-extended to -128. With D3, 0 to 3
    // rotate and 4 to 7 shift by CL.
    for (unsigned n = 0; n < 8; ++n) {
        const kind alu = n == 1 || n == 4 || n == 6 ? logical : exact;
        add({8 * n + 1, 0xD0}, alu);
        add({0x83, 0xC0 + 8 * n, 0x80}, alu);
        add({0xD3, 0xC0 + 8 * n}, n < 4 ? rotate : shift);
    }
    // BT, BTS, BTR and BTC, with the bit number in EDX and then as a constant. 53 exceeds both
    // widths, and a register operand takes it modulo the width: bit 21 or bit 5.
    for (unsigned n = 0; n < 4; ++n) {
        add({0x0F, 0xA3 + 8 * n, 0xD0}, bit_test);
        add({0x0F, 0xBA, 0xE0 + 8 * n, 53}, bit_test);
    }
    for (unsigned condition = 0; condition < 16; ++condition) {
        add({0x0F, 0x40 + condition, 0xC2}, exact);
        add({0x0F, 0x90 + condition, 0xC4}, exact);
    }
    return all;
}

uint32_t defined_flags(kind rule, unsigned count) {
    // OF is defined only for a count of 1, but a count of 0 changes no flags, so then all of them
    // can be compared.
    const uint32_t after_several = status_flags & ~bits_if(count > 1, flag_of);
    switch (rule) {
    case kind::exact: return status_flags;
    case kind::logical: return status_flags & ~flag_af;
    case kind::rotate: return after_several;
    case kind::shift: return after_several & ~bits_if(count > 0, flag_af);
    case kind::multiply: return flag_cf | flag_of;
    case kind::bit_test: return flag_cf | flag_zf;
    case kind::bit_scan: return flag_zf;
    default: return 0;
    }
}

// The host cannot be asked: it would stop the test.
bool is_divide_error(kind rule, const registers& r, unsigned width) {
    // 128 bits hold every case, such as an unsigned 64-bit dividend or the quotient 2^63 of -2^63
    // / -1.
    __extension__ using integer = __int128;
    if (rule != kind::divide && rule != kind::signed_divide) return false;
    const auto value = [&](uint64_t bits, unsigned size) {
        const integer range = integer{1} << size, plain = bits % range;
        return rule == kind::signed_divide && plain >= range / 2 ? plain - range : plain;
    };
    const integer dividend = value(uint64_t{r.edx} << width | r.eax % (uint64_t{1} << width), 2 * width);
    const integer divisor = value(r.ecx, width);
    // The quotient fits if reading its low bits back gives the same number: at 16 bits, 0x10000 /
    // 1 comes back as 0, so it is an error.
    return divisor == 0 || dividend / divisor != value(dividend / divisor, width);
}

class host_arithmetic : public one_instruction {
protected:
    uint32_t next_operand() {
        constexpr uint32_t edges[] = {0, 1, 16, 0x80, 0x8000, 0x10000, 0x80000000};
        const uint32_t edge = edges[random_() % std::size(edges)];
        // The edges and their predecessors cover both sides of a carry or a change of sign; 0 - 1
        // gives all ones. The random shift makes small counts and divisors common.
        switch (random_() % 4) {
        case 0: return edge;
        case 1: return edge - 1;
        case 2: return random_() >> random_() % 32;
        default: return random_();
        }
    }

    void compare(const operation& op, unsigned width) {
        byte_vector prefixed{0x66};
        append_bytes(prefixed, op.bytes);
        // The prefix 0x66 switches to the other operand size. The host's code defaults to 32 bits
        // and the guest's to 16, so exactly one of them needs it for each width.
        const host_routine on_host(width == 16 ? prefixed : op.bytes);

        for (int round = 0; round < 2000; ++round) {
            const registers before{next_operand(), next_operand(), next_operand(), random_() & status_flags};
            const unsigned count = before.ecx % 32;
            // Plain shifts are left out from the full width on, but SHLD and SHRD, which start
            // with 0x0F, are still defined at exactly the width: at 16 bits, SHL by 16 is skipped
            // and SHLD by 16 is compared.
            if (op.rule == kind::shift && count >= width + (op.bytes[0] == 0x0F)) continue;  // undefined

            registers actual = on_guest(width == 32 ? prefixed : op.bytes, before);
            const bool must_fault = is_divide_error(op.rule, before, width);
            ASSERT_EQ(fault(), must_fault ? 0 : -1) << before;
            // A divide error must leave the registers as they were, so the input itself is the
            // expected result.
            registers expected = must_fault ? before : on_host(before);
            actual.flags &= defined_flags(op.rule, count);
            expected.flags &= defined_flags(op.rule, count);
            ASSERT_EQ(actual, expected) << before;
        }
    }

private:
    static registers on_guest(byte_view code, const registers& r) {
        dword(reg_ax) = r.eax;
        dword(reg_cx) = r.ecx;
        dword(reg_dx) = r.edx;
        // Clears all status flags first, since the next call can only set some.
        cpu_set_flags(status_flags, false);
        cpu_set_flags(r.flags, true);
        execute(code);
        return {dword(reg_ax), dword(reg_cx), dword(reg_dx), cpu_flags()};
    }

    // The default seed is fixed, so a failure comes back with the same operands on the next run.
    std::mt19937 random_;
};

TEST_F(host_arithmetic, words_and_doublewords_agree_with_the_host) {
    for (const operation& op : operations()) {
        for (const unsigned width : {16, 32}) {
            SCOPED_TRACE(testing::PrintToString(op.bytes) + ", " + std::to_string(width) + " bits");
            compare(op, width);
        }
    }
}

}  // namespace
