// The string instructions, single and repeated.
#pragma once

#include "cpu/i286/core.h"

namespace i286_core {

// The two repeating kinds differ only for comparisons. Other instructions just count CX down.
enum class repeat { none, while_equal, while_not_equal };

// A repeated form costs set_up plus each_repeat per element, so STOS with CX at 10 takes 4 + 30 =
// 34 clocks.
struct string_cost {
    int single;
    int set_up;
    int each_repeat;
};

constexpr string_cost cost_of(string_op op) {
    switch (op) {
    case string_op::outs: return {3, 5, 4};
    case string_op::cmps: return {8, 5, 9};
    case string_op::stos: return {3, 4, 3};
    case string_op::scas: return {7, 5, 8};
    default: return {5, 5, 4};
    }
}

// Comparisons and port transfers run to their end, however far that overruns the slice.
constexpr bool stops_with_the_slice(string_op op) {
    return op == string_op::movs || op == string_op::stos || op == string_op::lods;
}

template <string_op Op, operand T>
[[gnu::always_inline]] inline void string_element(int step) {
    // Each call returns the old address and moves the register, so it may be made only once per
    // element. A segment prefix affects the source but not the destination, which stays in ES.
    const auto source = [&] { return i286.data_base + std::exchange(si, si + step); };
    const auto destination = [&] { return i286.seg_base[seg_es] + std::exchange(di, di + step); };

    const T value = has_source(Op)         ? phys_read<T>(source())
                    : Op == string_op::ins ? read_port<T>(dx)
                                           : accumulator<T>();
    if constexpr (compares(Op)) {
        // The destination is subtracted from the source element or, for SCAS, from the
        // accumulator.
        alu<alu_op::cmp>(value, phys_read<T>(destination()));
    } else if constexpr (Op == string_op::lods) {
        accumulator<T>() = value;
    } else if constexpr (Op == string_op::outs) {
        write_port(dx, value);
    } else {
        phys_write<T>(destination(), value);
    }
}

template <string_op Op, operand T, repeat Repeat>
void i286_string() {
    constexpr string_cost clocks = cost_of(Op);
    const int step = string_step<T>();
    if constexpr (Repeat == repeat::none) {
        charge(clocks.single);
        return string_element<Op, T>(step);
    }

    charge(clocks.set_up);
    while (cx != 0) {
        string_element<Op, T>(step);
        charge(clocks.each_repeat);
        // This test comes before the slice check, since a finished instruction must not step IP
        // back.
        if (--cx == 0) break;
        // The element that ends the search is counted too: REPNE SCASB with CX at 5 and a match in
        // the third byte leaves 2.
        if (compares(Op) && bool(flags_byte() & flag_zf) != (Repeat == repeat::while_equal)) break;
        if (stops_with_the_slice(Op) && cpu_clocks_left <= 0) {
            // CX, SI and DI already hold the progress, so the restart simply continues. With two
            // prefixes IP goes back by 3.
            ip -= i286.prefix_count + 1;  // the next slice starts again at the first prefix
            break;
        }
    }
}

}  // namespace i286_core
