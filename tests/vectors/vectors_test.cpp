// Runs the recorded cases on whichever core is linked.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cpu/cpu.h"
#include "machine/core/memory.h"
#include "machine/core/variant.h"
#include "support/strings.h"
#include "tests/harness/files.h"
#include "tests/vectors/differences.h"

namespace {

// Replays recorded cases on the linked core and compares the registers, flags and memory it ends
// with against the recording. The reader hands each case to check, which first asks the known
// differences what to leave out, then has the case loaded, run to its HLT and compared. The core's
// state and machine_memory are shared globals. Comparing clears the bytes a case was expected to
// hold, so memory should be all zero between cases, and what is left when the form changes is a
// stray write.
constexpr segment_index segments[] = {seg_es, seg_cs, seg_ss, seg_ds};

// ---- Running a case

template <typename T>
T read_ram(uint32_t address) {
    return load_le<T>(&machine_memory[address]);
}

template <typename T>
void write_ram(uint32_t address, T value) {
    store_le<T>(&machine_memory[address], value);
}

void load_state(const recorded_state& state) {
    cpu_power_on_reset();
    // With A20 on, an address above 0xFFFFF, such as FFFF:0010 = 0x100000, is not folded back to
    // the bottom of memory. The recorded addresses are not folded either.
    cpu_set_a20(true);
    for (size_t number = 0; number < state.reg.size(); ++number)
        cpu_state.reg[number].word = state.reg[number];
    for (const segment_index segment : segments) cpu_set_real_segment(segment, state.sreg[segment]);
    guest::ip = state.ip;
    // The second call only sets flags, so whatever the reset left has to be cleared first.
    cpu_set_flags(0xFFFF, false);
    cpu_set_flags(state.flags, true);
    for (const auto& [address, byte] : state.memory) machine_memory.at(address) = byte;
}

// An instruction may end its slice; the second one then reaches the HLT, on which the core stays.
void run_to_halt() {
    for (int slice = 0; slice < 2; ++slice) {
        // Done for both slices, so that a trap left pending by the instruction is not carried into
        // the slice that should reach the HLT.
        cpu_state.trap_pending = 0;
        cpu_clocks_left = cpu_slice_clocks = 1'000'000;
        cpu_run_slice();
    }
}

// ---- Comparing

// The IA-32 core supplies bit 1 whenever it hands the flags out.
uint16_t flags_as_the_guest_sees_them() {
    // Without this bit the other core's flags would differ from a recording that has it set,
    // wherever the mask includes it.
    return cpu_flags() | bits_if(is_pc9821, flag_always_set);
}

// The bits to compare of those bytes that are not compared whole.
std::map<uint32_t, uint8_t> stack_masks(const recorded_case& recorded, uint16_t flag_mask,
                                        bool skip_return_ip) {
    constexpr uint8_t pushf = 0x9C;
    std::map<uint32_t, uint8_t> masks;
    const auto mask_word = [&](unsigned depth, uint16_t mask) {
        masks[recorded.after.stack_address(depth)] = low_byte(mask);
        masks[recorded.after.stack_address(depth) + 1] = high_byte(mask);
    };
    // An interrupt pushes FLAGS, CS and IP in that order, so from the final SP the IP is at depth
    // 0, CS at 2 and FLAGS at 4. CS gets no mask and is compared whole.
    if (recorded.interrupt) {
        mask_word(4, flag_mask);
        // A mask of 0 accepts any value, but the two bytes are still cleared with the others.
        if (skip_return_ip) mask_word(0, 0);
    } else if (recorded.opcode() == pushf) {
        mask_word(0, flag_mask);
    }
    return masks;
}

// Gives an empty string for a match, so that results can simply be joined. With actual F046,
// expected F002 and mask FFBB, the difference 0044 lies outside the mask and counts as a match.
std::string mismatch(std::string_view what, uint32_t actual, uint32_t expected, uint32_t mask = 0xFFFF) {
    if (((actual ^ expected) & mask) == 0) return {};
    return str_format(" %s is %X, not %X;", std::string(what).c_str(), actual, expected);
}

std::string compare_registers(const recorded_state& expected, uint16_t flag_mask) {
    constexpr const char* register_names[] = {"AX", "CX", "DX", "BX", "SP", "BP", "SI", "DI"};
    constexpr const char* segment_names[] = {"ES", "CS", "SS", "DS"};
    // The core stays on the HLT while the recorded IP is one past it. An IP of FFFF gives 10000
    // here, which the default mask compares as 0.
    std::string faults = mismatch("IP", guest::ip + 1, expected.ip);
    faults += mismatch("FLAGS", flags_as_the_guest_sees_them(), expected.flags, flag_mask);
    for (size_t number = 0; number < expected.reg.size(); ++number)
        faults += mismatch(register_names[number], cpu_state.reg[number].word, expected.reg[number]);
    for (const segment_index segment : segments)
        faults += mismatch(segment_names[segment], cpu_state.sreg[segment], expected.sreg[segment]);
    return faults;
}

// Clears every byte that it has looked at, so that any other write is left standing.
std::string compare_and_clear_memory(const recorded_case& recorded,
                                     const std::map<uint32_t, uint8_t>& masks) {
    auto expected = recorded.after.memory;
    // insert keeps entries that are already there, so a byte the processor wrote has its new
    // value, and one it only read must still have its old one.
    expected.insert(recorded.before.memory.begin(), recorded.before.memory.end());
    std::string faults;
    for (const auto& [address, byte] : expected) {
        const uint8_t actual = std::exchange(machine_memory.at(address), 0);
        if (actual == byte) continue;
        faults += mismatch(str_format("[%X]", address), actual, byte,
                           masks.contains(address) ? masks.at(address) : 0xFF);
    }
    return faults;
}

std::string run_and_compare(const recorded_case& recorded, const left_out& ignored) {
    load_state(recorded.before);
    run_to_halt();
    // The reduced mask serves both the FLAGS register and the copy of it on the stack.
    const uint16_t flag_mask = recorded.flag_mask & ~ignored.flags;
    return compare_registers(recorded.after, flag_mask) +
           compare_and_clear_memory(recorded, stack_masks(recorded, flag_mask, ignored.return_ip));
}

// ---- The whole file

class vectors : public testing::Test {
protected:
    vectors() {
        cpu_init_tables();
        memmap_install(0, mem::low_memory_end, {read_ram, write_ram, read_ram, write_ram});
    }

    void check(const recorded_case& recorded) {
        // Must come before form is updated, since the report names the form whose cases have just
        // ended.
        if (recorded.form != form) look_for_stray_writes();
        form = recorded.form;
        // Cases that are left out count too, which keeps this equal to the line number in the
        // file.
        ++total;
        const left_out ignored = apply_differences(recorded);
        if (ignored.whole_case) return;

        const std::string faults = run_and_compare(recorded, ignored);
        if (faults.empty()) {
            ++matched;
        } else if (++failures_by_form[form] <= 3) {
            ADD_FAILURE() << "line " << total << ", " << form << ", " << recorded.text << ":" << faults;
        }
    }

    // Once for each form, since it takes far longer than a case.
    void look_for_stray_writes() {
        static const byte_vector zeros(machine_memory.size());
        if (std::memcmp(machine_memory.data(), zeros.data(), zeros.size()) == 0) return;
        ADD_FAILURE() << "a case of form " << form << " wrote where the processor did not";
        machine_memory.fill(0);
    }

    void print_summary() const {
        std::printf("%u of %u cases match\n", matched, total);
        for (size_t index = 0; const known_difference& difference : known_differences()) {
            std::printf("%7u %s: %s\n", counts[index++], difference.what.whole_case ? "left out" : "in part ",
                        difference.name);
        }
        for (const auto& [name, count] : failures_by_form)
            std::printf("%7u of form %s fail\n", count, name.c_str());
    }

    unsigned matched = 0;

private:
    left_out apply_differences(const recorded_case& recorded) {
        const auto differences = known_differences();
        for (size_t index = 0; index < differences.size(); ++index) {
            // A difference that excludes the whole case goes first and is the only one counted for
            // it. The second loop therefore meets only partial ones, and may count several for one
            // case.
            if (!differences[index].what.whole_case || !differences[index].applies(recorded)) continue;
            ++counts[index];
            return differences[index].what;
        }
        left_out all;
        for (size_t index = 0; index < differences.size(); ++index) {
            if (!differences[index].applies(recorded)) continue;
            ++counts[index];
            all.flags |= differences[index].what.flags;
            all.return_ip |= differences[index].what.return_ip;
        }
        return all;
    }

    unsigned total = 0;
    std::string form;
    std::vector<unsigned> counts = std::vector<unsigned>(known_differences().size());
    std::map<std::string, unsigned> failures_by_form;
};

TEST_F(vectors, the_core_does_what_a_real_80286_did) {
    const char* const chosen = std::getenv("VKZ_CPU_VECTORS");
    const std::string path = chosen ? chosen : source_path("../shared/vectors/80286.txt.gz");
    if (!for_each_recorded_case(path, [&](const recorded_case& recorded) { check(recorded); }))
        GTEST_SKIP() << "No recorded cases at " << path << "; VKZ_CPU_VECTORS names another file.";
    // check looks only when the form changes, so the last form still needs its turn.
    look_for_stray_writes();
    print_summary();
    // Fails a file that has no cases, or whose cases were all left out.
    EXPECT_GT(matched, 0u);
}

}  // namespace
